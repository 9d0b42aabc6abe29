#pragma once
// A downloaded web picture is shown like an outside file, so its extension
// chooses the decoder. Its name comes from the server's content type, which
// may name a type we have no decoder for (image/webp, image/svg+xml,
// image/x-png) while the bytes are a common format all the same.

#include <string>

namespace kinora {

// The file to show for the downloaded FileName: FileName itself when its
// extension has a decoder or its bytes are no JPEG, PNG, GIF or BMP;
// otherwise the file renamed in its folder to "image.<jpg|png|gif|bmp>" as
// its first bytes say, and that name returned. A file that cannot be read
// or renamed is left as it is (it then fails like any unreadable picture).
std::string UsableWebPicture(const std::string& FileName);

}  // namespace kinora
