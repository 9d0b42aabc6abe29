#!/usr/bin/env bash
# A long run of the screensaver that prints what it saw: how many items were
# shown, how the resident memory moved, how the program ended; then a second
# start that is ended with SIGTERM, to see that the pointer is given back and
# the window goes. It prints figures and judges nothing: its exit status is 0
# whenever it got as far as printing its report.
#
# It makes its pictures with ffmpeg in a temporary folder (sizes between
# 320x240 and 1920x1080; most are JPEG carried in the package, every
# twentieth is a PNG read from outside it), and, unless told otherwise, a
# clip every tenth item (video and RealMedia in turn, 3 s each, carried in
# the package) and three music pieces (MP3, WAV, MIDI) with a pause of 2 s,
# packs them with kinora-pkg and runs the show on a private virtual X
# display (1024x768x24). The media engine's log counts the clips and pieces.
#
# Usage: scripts/soak.sh [--minutes N] [--items N] [--seed N] [--clip-every N] [--music 0|1] [--screenshots DIR]
#   --minutes N        length of the first run (default 10)
#   --items N          number of items in the show (default 200)
#   --seed N           seed for picture sizes, kinds and the style order (default 1)
#   --clip-every N     every Nth item is a clip; 0 for pictures only (default 10)
#   --music 0|1        play the music list under the show (default 1)
#   --screenshots DIR  also save a PNG of the screen every 10 s into DIR
#
# Needs build/bin/kinora and build/bin/kinora-pkg (ninja -C build kinora
# kinora-pkg), ffmpeg, Xvfb, xauth, xdotool, xwd and netpbm.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$PWD

minutes=10
items=200
seed=1
clip_every=10
music=1
shots_dir=""
usage() { sed -n '/^# Usage:/,/^#   --screenshots/s/^# \{0,1\}//p' "${BASH_SOURCE[0]}"; }
while [[ $# -gt 0 ]]; do
  if [[ $1 == --* && $1 != --help && $# -lt 2 ]]; then
    echo "soak.sh: $1 needs a value" >&2
    exit 2
  fi
  case $1 in
    --minutes) minutes=${2:-}; shift 2 ;;
    --items) items=${2:-}; shift 2 ;;
    --seed) seed=${2:-}; shift 2 ;;
    --clip-every) clip_every=${2:-}; shift 2 ;;
    --music) music=${2:-}; shift 2 ;;
    --screenshots) shots_dir=${2:-}; shift 2 ;;
    -h | --help) usage; exit 0 ;;
    *) echo "soak.sh: unknown argument $1" >&2; usage >&2; exit 2 ;;
  esac
done
for v in minutes items seed; do
  if [[ ! ${!v} =~ ^[0-9]+$ ]] || ((10#${!v} < 1)); then
    echo "soak.sh: --$v needs a whole number of at least 1" >&2
    exit 2
  fi
done
if [[ ! $clip_every =~ ^[0-9]+$ ]] || [[ ! $music =~ ^[01]$ ]]; then
  echo "soak.sh: --clip-every needs a whole number, --music 0 or 1" >&2
  exit 2
fi
minutes=$((10#$minutes)) items=$((10#$items)) seed=$((10#$seed)) clip_every=$((10#$clip_every))
if ((items > 5000)); then
  echo "soak.sh: --items is at most 5000" >&2
  exit 2
fi
if [[ -n $shots_dir ]]; then
  mkdir -p "$shots_dir"
  shots_dir=$(cd "$shots_dir" && pwd)
fi

kinora=$root/build/bin/kinora
pkg=$root/build/bin/kinora-pkg
for f in "$kinora" "$pkg"; do
  if [[ ! -x $f ]]; then
    echo "soak.sh: $f is missing; build it with: ninja -C build kinora kinora-pkg" >&2
    exit 1
  fi
done
for cmd in ffmpeg Xvfb xauth xdotool xwd xwdtopnm pamcut ppmcolormask pamarith pamsumm pnmtopng md5sum awk; do
  command -v "$cmd" >/dev/null || { echo "soak.sh: $cmd is not installed (scripts/install-deps.sh)" >&2; exit 1; }
done

# shellcheck source=scripts/xvfb-session.sh
source scripts/xvfb-session.sh
xvfb_session_install_trap

work=$(mktemp -d "${TMPDIR:-/tmp}/kinora-soak.XXXXXX")
xvfb_session_on_exit "rm -rf -- '$work'"
media=$work/media
mkdir "$media"

# ---------------------------------------------------------------- pictures

RANDOM=$seed
screen_w=1024 screen_h=768
# The caption colour: an unusual yellow, so that the caption's glyphs can be
# picked out of a screenshot by their exact colour (r=f3 g=e5 b=1b).
caption_rgb='#f3e51b'
caption_color=$((0x1b * 65536 + 0xe5 * 256 + 0xf3)) # stored as 0x00BBGGRR

json_string() {
  local s=${1//\\/\\\\}
  s=${s//\"/\\\"}
  printf '"%s"' "$s"
}

# picture_source KIND W H: sets src and vf, the lavfi source and the filters
# for one picture. Runs in this shell (not a subshell) so that RANDOM moves on.
picture_source() {
  local w=$2 h=$3
  vf=""
  case $1 in
    0) src="testsrc2=size=${w}x$h" ;;
    1)
      local scales=(3.0 0.6 0.08 0.01 0.002)
      src="mandelbrot=size=${w}x$h:maxiter=300:start_scale=${scales[RANDOM % 5]}:outer=normalized_iteration_count"
      ;;
    2)
      local rules=(18 22 30 45 73 90 105 110 126 150)
      src="cellauto=size=${w}x$h:rule=${rules[RANDOM % 10]}:seed=$RANDOM:start_full=1:ratio=0.5"
      ;;
    3)
      src="life=size=${w}x$h:seed=$RANDOM:ratio=0.3:mold=10:life_color=#FFD040:death_color=#802020:mold_color=#101838"
      vf="trim=start_frame=20"
      ;;
    4)
      local types=(linear radial circular spiral)
      src="gradients=size=${w}x$h:n=$((2 + RANDOM % 6)):seed=$RANDOM:type=${types[RANDOM % 4]}"
      ;;
    5)
      local types=(carpet triangle)
      src="sierpinski=size=${w}x$h:seed=$RANDOM:type=${types[RANDOM % 2]}"
      ;;
    6) src="smptehdbars=size=${w}x$h" ;;
    7) src="colorspectrum=size=${w}x$h:type=all" ;;
  esac
}
kind_names=(testsrc2 mandelbrot cellauto life gradients sierpinski smptehdbars colorspectrum)

printf '==== Soak run: %d items, ImageInterval 1, styles 1..127 in random order (TransitionOrder 1),\n' "$items"
printf '     MediaPlayOrder 0, a caption per item, %d min on a virtual %dx%dx24 display, seed %d\n' \
  "$minutes" "$screen_w" "$screen_h" "$seed"
printf 'Making %d pictures with ffmpeg in %s ...\n' "$items" "$media"
made_start=$SECONDS
entries=()
jpeg_count=0 png_count=0 clip_count=0
for ((i = 1; i <= items; i++)); do
  if ((clip_every > 0 && i % clip_every == 0)); then
    # Clips: video (MPEG-4 in AVI) and RealMedia (RealVideo 1) in turn.
    if ((clip_count % 2 == 0)); then
      name=$(printf 'clip-%04d.avi' "$i") kind=3 codecs=(-c:v mpeg4 -c:a libmp3lame)
    else
      name=$(printf 'clip-%04d.rm' "$i") kind=4 codecs=(-c:v rv10 -c:a ac3)
    fi
    ffmpeg -hide_banner -loglevel error -nostdin -y -threads 1 -f lavfi -i "testsrc2=size=320x240:rate=25" \
      -f lavfi -i "sine=frequency=$((300 + RANDOM % 600))" -t 3 "${codecs[@]}" "$media/$name"
    caption="$i/$items clip $name"
    entries+=("{ \"Kind\": $kind, \"Caption\": $(json_string "$caption"), \"Source\": $(json_string "$name"), \"Width\": 320, \"Height\": 240 }")
    clip_count=$((clip_count + 1))
    continue
  fi
  w=$((320 + RANDOM % 1601)) h=$((240 + RANDOM % 841))
  w=$((w / 2 * 2)) h=$((h / 2 * 2))
  kind=$((RANDOM % 8))
  picture_source "$kind" "$w" "$h"
  filters=()
  [[ -n $vf ]] && filters=(-vf "$vf")
  name=$(printf 'pic-%04d' "$i")
  if ((i % 20 == 10)); then
    # Outside files are read by the extension's decoder: a PNG here.
    file=$media/$name.png
    ffmpeg -hide_banner -loglevel error -nostdin -y -threads 1 -f lavfi -i "$src" "${filters[@]}" \
      -frames:v 1 -pix_fmt rgb24 "$file"
    caption="$i/$items ${kind_names[kind]} ${w}x$h PNG, outside file"
    entries+=("{ \"Kind\": 1, \"Caption\": $(json_string "$caption"), \"FileName\": $(json_string "$file"), \"Location\": -1, \"Width\": $w, \"Height\": $h }")
    png_count=$((png_count + 1))
  else
    # Pictures carried in the package are JPEG.
    file=$media/$name.jpg
    ffmpeg -hide_banner -loglevel error -nostdin -y -threads 1 -f lavfi -i "$src" "${filters[@]}" \
      -frames:v 1 -pix_fmt yuvj420p -q:v $((2 + RANDOM % 6)) "$file"
    caption="$i/$items ${kind_names[kind]} ${w}x$h JPEG"
    entries+=("{ \"Kind\": 1, \"Caption\": $(json_string "$caption"), \"Source\": $(json_string "$name.jpg"), \"Width\": $w, \"Height\": $h }")
    jpeg_count=$((jpeg_count + 1))
  fi
  if ((i % 50 == 0 && i < items)); then echo "  $i made"; fi
done
printf 'Made %d JPEG (in the package), %d PNG (outside files) and %d clips in %d s\n' \
  "$jpeg_count" "$png_count" "$clip_count" $((SECONDS - made_start))

music_json=""
if ((music)); then
  ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i "sine=frequency=440:duration=20" -c:a libmp3lame "$media/tone.mp3"
  ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i "sine=frequency=660:duration=15" -c:a pcm_s16le "$media/tone.wav"
  # One MIDI track: a C major scale, half a second a note.
  {
    printf 'MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60'
    printf 'MTrk\x00\x00\x00\x4e'
    printf '\x00\xff\x51\x03\x07\xa1\x20\x00\xc0\x00'
    for n in 3c 3e 40 41 43 45 47 48; do printf "\\x00\\x90\\x$n\\x64\\x60\\x80\\x$n\\x40"; done
    printf '\x00\xff\x2f\x00'
  } >"$media/scale.mid"
  music_json='"MusicPlayOrder": 0, "MusicInterval": 2, "MusicMute": 0, "MusicList": [ { "Kind": 3, "Source": "tone.mp3" }, { "Kind": 3, "Source": "tone.wav" }, { "Kind": 3, "Source": "scale.mid" } ],'
fi

# Every style 1..127 once, shuffled (Fisher-Yates on the seeded RANDOM).
mapfile -t styles < <(seq 1 127)
for ((i = ${#styles[@]} - 1; i > 0; i--)); do
  j=$((RANDOM % (i + 1)))
  t=${styles[i]} styles[i]=${styles[j]} styles[j]=$t
done

manifest=$work/soak.json
{
  printf '{\n'
  printf '  "ScreenSaverName": "Kinora soak run",\n'
  printf '  "AuthorName": "scripts/soak.sh",\n'
  printf '  "DisableMouse": 0, "DisableKeyPress": 0,\n'
  printf '  "CaptionLocation": 5,\n'
  printf '  "CaptionFont": { "Name": "Sans", "Color": %d, "Charset": 0, "Size": 20, "Style": 1 },\n' "$caption_color"
  printf '  "MediaPlayOrder": 0, "ImageInterval": 1, "ImageEnlargeFit": 1, "ImageTile": 0, "ImageRandomPosition": 0,\n'
  printf '  "BackgroundMode": 1, "GradientBeginColor": 3808523, "GradientEndColor": 10841658, "GradientDirection": 0,\n'
  printf '  "TransitionOrder": 1,\n'
  printf '  "TransitionStyles": [%s],\n' "$(IFS=,; echo "${styles[*]}")"
  printf '  "ShowOptionPage": 0, "ShowBanner": 0,\n'
  printf '  "MovieDisplaySize": 0, "MovieMute": 0,\n'
  [[ -z $music_json ]] || printf '  %s\n' "$music_json"
  printf '  "ShowList": [\n'
  sep=","
  for ((i = 0; i < ${#entries[@]}; i++)); do
    ((i + 1 < ${#entries[@]})) || sep=""
    printf '    %s%s\n' "${entries[i]}" "$sep"
  done
  printf '  ]\n}\n'
} >"$manifest"

package=$work/kinora-soak
"$pkg" build "$manifest" -o "$package" --host "$kinora" --base "$media" >/dev/null
printf 'Package: %s (%d MB, %d items)\n' "$package" $(($(stat -c %s "$package") / 1048576)) \
  "$("$pkg" info --json "$package" | grep -o '"Caption"' | wc -l)"

# ---------------------------------------------------------------- helpers

xvfb_session_start "${screen_w}x${screen_h}x24"
printf 'Virtual display %s (%dx%dx24)\n' "$DISPLAY" "$screen_w" "$screen_h"

now_ms() { local t=${EPOCHREALTIME/[.,]/}; echo $((10#$t / 1000)); }

# sleep_until_ms T: sleeps until now_ms reaches T (returns at once if past).
sleep_until_ms() {
  local left=$(($1 - $(now_ms)))
  ((left > 0)) || return 0
  sleep "$((left / 1000)).$(printf '%03d' $((left % 1000)))"
}

rss_kb() { # rss_kb PID FIELD: VmRSS or VmHWM in kB, or empty once it is gone
  local key value _
  while read -r key value _; do
    if [[ $key == "$2:" ]]; then echo "$value"; return 0; fi
  done <"/proc/$1/status" 2>/dev/null
}

pointer() { # "X,Y" of the pointer
  local X="" Y=""
  eval "$(xdotool getmouselocation --shell 2>/dev/null | grep -E '^(X|Y)=')"
  echo "${X:-?},${Y:-?}"
}

windows_of_class() { # number of windows whose class is the package's file name
  { xdotool search --class "^kinora-soak\$" 2>/dev/null || true; } | wc -l
}

describe_status() {
  local rc=$1
  if ((rc > 128 && rc < 160)); then
    echo "$rc (killed by signal $((rc - 128)), SIG$(kill -l $((rc - 128)) 2>/dev/null || echo '?'))"
  else
    echo "$rc"
  fi
}

fmt_time() { printf '%d:%02d' $(($1 / 60)) $(($1 % 60)); }

# ---------------------------------------------------------------- phase 1

shot=$work/screen.xwd
caption_top=$((screen_h - 64)) # the caption line is docked at the bottom
band_pixels=$((screen_w * (screen_h - caption_top)))
# Where the picture behind a glyph's edge is close to the caption colour, an
# edge pixel can come out exactly that colour: the same caption over another
# picture differs by a few dozen pixels (7..39 seen), while two captions differ
# by hundreds or thousands. Masks closer than this are the same caption.
same_caption_pixels=100
min_caption_pixels=50 # fewer caption-coloured pixels than this: no caption up

# white_pixels PBM: pixels that are 0 in the mask (not of the caption colour).
white_pixels() {
  local n
  n=$(pamsumm -sum -brief "$1" 2>/dev/null) || return 1
  echo "${n%.*}"
}
# mask_distance A B: how many pixels differ between two masks.
mask_distance() {
  local n
  n=$(pamarith -difference "$1" "$2" 2>/dev/null | pamsumm -sum -brief 2>/dev/null) || return 1
  echo "${n%.*}"
}

xdotool mousemove 200 150
pointer_before=$(pointer)
printf '\n==== Phase 1: running the show for %d min, then pressing a key\n' "$minutes"
log1=$work/kinora-1.log
media_log=$work/media-1.log
start_ms=$(now_ms)
KINORA_MEDIA_LOG=$media_log "$package" 2>"$log1" &
pid=$!
xvfb_session_track_pid "$pid"

duration_ms=$((minutes * 60000))
tick_ms=500
next_tick=$((start_ms + tick_ms))
next_rss=$((start_ms + 5000))
samples=0 sample_fail=0 screen_changes=0
prev_hash="" same_run=0 last_still="" stills=0
mask=$work/mask.pbm prev_mask=$work/mask-prev.pbm last_caption=$work/mask-counted.pbm
have_prev_mask=0 have_last_caption=0 captions=0
rss_values=()
rss_start="" rss_minute1="" rss_end="" rss_max=0
ended_early=0 early_rc=0 early_at=0
pointer_running=""

while :; do
  sleep_until_ms "$next_tick"
  t=$(($(now_ms) - start_ms))
  if ! kill -0 "$pid" 2>/dev/null; then
    ended_early=1 early_at=$t
    wait "$pid" 2>/dev/null || early_rc=$?
    break
  fi
  ((t >= duration_ms)) && break

  # One screenshot per tick: its hash tells whether the screen changed; the
  # mask of caption-coloured pixels in the bottom band tells which caption
  # is up, whatever the transition is doing to the picture behind it.
  if xwd -root -silent >"$shot" 2>/dev/null; then
    samples=$((samples + 1))
    frame_hash=$(md5sum <"$shot")
    mask_ok=0
    if xwdtopnm <"$shot" 2>/dev/null | pamcut -top "$caption_top" 2>/dev/null |
      ppmcolormask "$caption_rgb" >"$mask" 2>/dev/null; then
      mask_ok=1
    fi
    if [[ -n $prev_hash && $frame_hash != "$prev_hash" ]]; then screen_changes=$((screen_changes + 1)); fi
    if [[ $frame_hash == "$prev_hash" ]]; then same_run=$((same_run + 1)); else same_run=1; fi
    if ((same_run == 2)) && [[ $frame_hash != "$last_still" ]]; then
      stills=$((stills + 1)) last_still=$frame_hash
    fi
    # A caption counts once it is up in two samples in a row and is not the
    # one counted last.
    if ((mask_ok)); then
      glyph=$((band_pixels - $(white_pixels "$mask" || echo "$band_pixels")))
      if ((glyph >= min_caption_pixels && have_prev_mask)) &&
        (($(mask_distance "$mask" "$prev_mask" || echo "$band_pixels") <= same_caption_pixels)) &&
        { ((have_last_caption == 0)) ||
          (($(mask_distance "$mask" "$last_caption" || echo 0) > same_caption_pixels)); }; then
        captions=$((captions + 1))
        cp -f "$mask" "$last_caption"
        have_last_caption=1
      fi
      mv -f "$mask" "$prev_mask"
      have_prev_mask=1
    else
      have_prev_mask=0
    fi
    prev_hash=$frame_hash
  else
    sample_fail=$((sample_fail + 1)) prev_hash="" have_prev_mask=0 same_run=0
  fi

  if (($(now_ms) >= next_rss)); then
    t=$(($(now_ms) - start_ms))
    rss=$(rss_kb "$pid" VmRSS)
    if [[ -n $rss ]]; then
      rss_values+=("$rss")
      ((rss > rss_max)) && rss_max=$rss
      [[ -z $rss_start ]] && rss_start=$rss
      [[ -z $rss_minute1 ]] && ((t >= 60000)) && rss_minute1=$rss
      printf '  %s  RSS %7d kB   captions seen %4d   still screens %4d\n' \
        "$(fmt_time $((t / 1000)))" "$rss" "$captions" "$stills"
      if [[ -n $shots_dir ]]; then
        xwdtopnm <"$shot" 2>/dev/null | pnmtopng 2>/dev/null >"$shots_dir/soak-$(printf '%04d' $((t / 1000))).png" || true
      fi
    fi
    [[ -n $pointer_running ]] || pointer_running=$(pointer)
    next_rss=$(((next_rss == start_ms + 5000 ? start_ms : next_rss) + 10000))
  fi
  next_tick=$((next_tick + tick_ms))
  now=$(now_ms)
  # Behind schedule (a slow screenshot): skip the ticks already missed.
  ((next_tick < now)) && next_tick=$((now + tick_ms - (now - next_tick) % tick_ms))
done
elapsed_ms=$(($(now_ms) - start_ms))

key_rc="" key_note=""
if ((ended_early == 0)); then
  rss_end=$(rss_kb "$pid" VmRSS)
  hwm=$(rss_kb "$pid" VmHWM)
  if [[ -n $rss_end ]]; then
    ((rss_end > rss_max)) && rss_max=$rss_end
    [[ -z $rss_minute1 ]] && rss_minute1=$rss_end
  fi
  xdotool key space
  rc=0
  xvfb_session_wait_pid "$pid" 10 || rc=$?
  if [[ $rc == 124 ]] && kill -0 "$pid" 2>/dev/null; then
    key_note="still running 10 s after the key press; stopped with SIGTERM/SIGKILL"
    xvfb_session_stop_pid "$pid" 5
  else
    key_rc=$rc
  fi
fi
pointer_after=$(pointer)

pct() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%+.1f %%", (b - a) * 100.0 / a }'; }

printf '\n---- Phase 1 results (%s of running)\n' "$(fmt_time $((elapsed_ms / 1000)))"
printf 'Screen samples taken:            %d (aiming at one every %d ms, %d ms apart on average; %d failed)\n' \
  "$samples" "$tick_ms" $((elapsed_ms / (samples + sample_fail > 0 ? samples + sample_fail : 1))) "$sample_fail"
printf 'Items shown (captions seen):     %d\n' "$captions"
media_count() { # media_count INSTANCE EVENT: lines of the media engine's log
  local n=0
  [[ -f $media_log ]] && n=$(grep -c -- " $1 $2" "$media_log" || true)
  echo "${n:-0}"
}
printf 'Clips played to their end:       %d video, %d RealMedia (media engine log); %d ended in an error\n' \
  "$(media_count video 'end eof')" "$(media_count real 'end eof')" \
  $(($(media_count video 'end error') + $(media_count real 'end error')))
printf 'Music pieces played to the end:  %d (%d ended in an error)\n' \
  "$(media_count music 'end eof')" "$(media_count music 'end error')"
printf '   (counted from the screenshots: the mask of pixels of the caption colour in the\n'
printf '    bottom %d rows; a caption counts when two samples in a row show it and it differs\n' $((screen_h - caption_top))
printf '    from the last one counted in more than %d pixels; an item up for less than about\n' "$same_caption_pixels"
printf '    1 s may be missed, and so may an item whose caption looks like the one before)\n'
printf 'Still screens seen:              %d (the whole screen the same in two samples in a row,\n' "$stills"
printf '                                     and different from the last such screen)\n'
printf 'Screen changes between samples:  %d\n' "$screen_changes"
if [[ -n $rss_start ]]; then
  printf 'RSS after 5 s:                   %d kB\n' "$rss_start"
  if ((elapsed_ms >= 60000)); then
    printf 'RSS after the first minute:      %d kB\n' "$rss_minute1"
  else
    printf 'RSS after the first minute:      (the run was shorter)\n'
  fi
  if [[ -n $rss_end ]]; then
    printf 'RSS at the end:                  %d kB\n' "$rss_end"
  else
    printf 'RSS at the end:                  (the process had ended)\n'
  fi
  printf 'RSS max of the samples:          %d kB (%d samples every 10 s from 0:05, and the end)\n' "$rss_max" "${#rss_values[@]}"
  [[ -n ${hwm:-} ]] && printf 'Peak RSS (VmHWM) at the end:     %s kB\n' "$hwm"
  if [[ -n $rss_minute1 && -n $rss_end ]] && ((elapsed_ms >= 60000)); then
    note=""
    ((elapsed_ms >= 70000)) || note=" (a one-minute run: both are the same sample)"
    printf 'RSS change, minute 1 to end:     %s%s\n' "$(pct "$rss_minute1" "$rss_end")" "$note"
  fi
else
  printf 'RSS:                             no sample (the process ended within 5 s)\n'
fi
if ((ended_early)); then
  printf 'Crashed / ended by itself:       YES, after %d s with status %s\n' $((early_at / 1000)) "$(describe_status "$early_rc")"
else
  printf 'Crashed / ended by itself:       no (running until the key press)\n'
  if [[ -n $key_rc ]]; then
    printf 'Exit status after the key press: %s\n' "$(describe_status "$key_rc")"
  else
    printf 'Exit status after the key press: none: %s\n' "$key_note"
  fi
fi
printf 'Pointer: before start %s, while running %s, after exit %s\n' "$pointer_before" "${pointer_running:-?}" "$pointer_after"
[[ -n $shots_dir ]] && printf 'Screenshots every 10 s:          %s/soak-*.png\n' "$shots_dir"
if [[ -s $log1 ]]; then
  printf 'kinora wrote %d lines to stderr; the last ones:\n' "$(wc -l <"$log1")"
  tail -n 5 "$log1" | sed 's/^/  | /'
else
  printf 'kinora wrote nothing to stderr\n'
fi

# ---------------------------------------------------------------- phase 2

printf '\n==== Phase 2: start again, SIGTERM after 3 s\n'
xdotool mousemove 200 150
pointer_before=$(pointer)
windows_before=$(windows_of_class)
log2=$work/kinora-2.log
"$package" 2>"$log2" &
pid=$!
xvfb_session_track_pid "$pid"
sleep 3
pointer_running=$(pointer)
windows_running=$(windows_of_class)
term_rc="" term_note=""
if kill -0 "$pid" 2>/dev/null; then
  kill -TERM "$pid"
  rc=0
  xvfb_session_wait_pid "$pid" 10 || rc=$?
  if [[ $rc == 124 ]] && kill -0 "$pid" 2>/dev/null; then
    term_note="still running 10 s after SIGTERM; killed"
    xvfb_session_stop_pid "$pid" 1
  else
    term_rc=$rc
  fi
else
  rc=0
  wait "$pid" 2>/dev/null || rc=$?
  term_note="it had ended before the signal, with status $(describe_status "$rc")"
fi
sleep 0.2
pointer_after=$(pointer)
windows_after=$(windows_of_class)

printf 'Exit status after SIGTERM:       %s\n' "${term_rc:+$(describe_status "$term_rc")}${term_note}"
printf 'Pointer: before start %s, while running %s, after exit %s -> %s\n' \
  "$pointer_before" "$pointer_running" "$pointer_after" \
  "$([[ $pointer_after == "$pointer_before" ]] && echo "back where it was" || echo "NOT back where it was")"
printf 'Windows of class kinora-soak:    before %d, while running %d, after exit %d -> %s\n' \
  "$windows_before" "$windows_running" "$windows_after" \
  "$( ((windows_after == 0)) && echo "the window is gone" || echo "a window is STILL there")"
if [[ -s $log2 ]]; then
  printf 'kinora wrote %d lines to stderr; the last ones:\n' "$(wc -l <"$log2")"
  tail -n 5 "$log2" | sed 's/^/  | /'
else
  printf 'kinora wrote nothing to stderr\n'
fi
exit 0
