#include "EmfDecoder.h"

#include <dlfcn.h>
#include <emf2svg.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cstdlib>
#include <memory>
#include <vector>

#include "formats/EmfHeader.h"
#include "graphics/pictures/Picture.h"

namespace kinora {
namespace {

// libemf2svg is opened at run time with RTLD_LOCAL rather than linked: it
// brings libuemf, which exports a wmf_free of its own, and once that is in
// the global scope libwmflite's calls to its wmf_free land there and
// GraphicsMagick's WMF coder crashes. Kept local, the two never meet.
using TEmf2Svg = int (*)(char* Contents, size_t Length, char** Out, size_t* OutLength, generatorOptions* Options);

TEmf2Svg OpenEmf2Svg() {
  // Opened once for the life of the process; dlopen itself is thread-safe.
  static const TEmf2Svg Converter = [] {
    void* Library = ::dlopen("libemf2svg.so.1", RTLD_NOW | RTLD_LOCAL);
    return Library != nullptr ? reinterpret_cast<TEmf2Svg>(::dlsym(Library, "emf2svg")) : nullptr;
  }();
  if (Converter == nullptr) throw EPictureError("EMF: the metafile converter (libemf2svg) cannot be loaded");
  return Converter;
}

struct TMallocFree {
  void operator()(char* Text) const noexcept { std::free(Text); }
};

QByteArray ConvertToSvg(std::span<const uint8_t> Bytes, TEmfSize Size) {
  // The converter takes a mutable buffer; it gets a copy.
  std::vector<char> Contents(Bytes.begin(), Bytes.end());
  char Namespace[] = "";
  generatorOptions Options{};
  Options.nameSpace = Namespace;
  Options.verbose = false;
  Options.emfplus = true;
  Options.svgDelimiter = true;
  Options.imgWidth = Size.Width;
  Options.imgHeight = Size.Height;
  char* Raw = nullptr;
  size_t Length = 0;
  const int Ok = OpenEmf2Svg()(Contents.data(), Contents.size(), &Raw, &Length, &Options);
  std::unique_ptr<char, TMallocFree> Svg(Raw);
  if (Ok == 0 || !Svg || Length == 0) throw EPictureError("EMF: the metafile cannot be converted");
  return QByteArray(Svg.get(), static_cast<qsizetype>(Length));
}

// Copies the SVG without its <text> elements (and their content).
QByteArray WithoutText(const QByteArray& Svg) {
  QByteArray Result;
  QXmlStreamReader Reader(Svg);
  QXmlStreamWriter Writer(&Result);
  int SkipDepth = 0;
  while (!Reader.atEnd()) {
    const QXmlStreamReader::TokenType Token = Reader.readNext();
    if (Token == QXmlStreamReader::StartElement && (SkipDepth > 0 || Reader.name() == u"text")) {
      ++SkipDepth;
      continue;
    }
    if (Token == QXmlStreamReader::EndElement && SkipDepth > 0) {
      --SkipDepth;
      continue;
    }
    if (SkipDepth == 0) Writer.writeCurrentToken(Reader);
  }
  if (Reader.hasError()) throw EPictureError("EMF: the converted metafile is not well-formed");
  return Result;
}

}  // namespace

void DecodeEmf(std::span<const uint8_t> Bytes, TBitmap& Out) {
  const TEmfSize Size = ReadEmfSize(Bytes);
  QByteArray Svg = ConvertToSvg(Bytes, Size);
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) Svg = WithoutText(Svg);

  QSvgRenderer Renderer(Svg);
  if (!Renderer.isValid()) throw EPictureError("EMF: the converted metafile cannot be drawn");
  QImage Image(Size.Width, Size.Height, QImage::Format_RGB32);
  if (Image.isNull()) throw EPictureError("EMF: no memory for the picture");
  Image.fill(Qt::white);
  {
    QPainter Painter(&Image);
    Renderer.render(&Painter);
  }
  Out.SetSize(Size.Width, Size.Height);
  for (int32_t Y = 0; Y < Size.Height; ++Y) {
    const auto* Source = reinterpret_cast<const QRgb*>(Image.constScanLine(Y));
    TPixel* Row = Out.Scanline(Y);
    for (int32_t X = 0; X < Size.Width; ++X) Row[X] = Source[X] & 0x00FFFFFF;
  }
}

}  // namespace kinora
