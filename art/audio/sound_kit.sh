# Shared steps of the sound recipes in this folder. Each recipe sources this file and is run as
#   sh RECIPE OUTPUT.mp3
# with the sox program taken from $SOX (else from PATH). Working files are 32-bit float WAV at
# 44.1 kHz, so mixing and level changes lose nothing; only the final encode quantises.

set -eu

: "${SOX:=sox}"
OUTPUT=${1:?usage: sh RECIPE OUTPUT.mp3}
RATE=44100

WORK=$(mktemp -d "${TMPDIR:-/tmp}/sluice-sound.XXXXXX")
trap 'rm -rf "$WORK" "$OUTPUT.tmp"' EXIT
trap 'exit 1' INT TERM

# sox with repeatable noise and dither, so that every build makes the same file. Any clipping,
# in an effect or in the output, stops the recipe: a part is too loud.
sx() {
    if ! "$SOX" -R -V2 "$@" 2>"$WORK/sox.log"; then
        cat "$WORK/sox.log" >&2
        exit 1
    fi
    if grep -q clipped "$WORK/sox.log"; then
        echo "$0: sox clipped; lower the level of the parts:" >&2
        cat "$WORK/sox.log" >&2
        exit 1
    fi
    cat "$WORK/sox.log" >&2
}

# wav NAME: the path of a working file.
wav() { printf '%s/%s.wav' "$WORK" "$1"; }

# render NAME SOX-ARGS...: a mono working file from nothing, e.g. render a synth 0.1 sine 440
render() {
    name=$1; shift
    sx -n -r "$RATE" -c 1 -e floating-point -b 32 "$(wav "$name")" "$@"
}

# shape NAME EFFECTS...: applies sox effects to a working file in place.
shape() {
    name=$1; shift
    sx "$(wav "$name")" "$WORK/shape.tmp.wav" "$@"
    mv "$WORK/shape.tmp.wav" "$(wav "$name")"
}

# at NAME SECONDS: delays a working file so that it starts SECONDS later.
at() { shape "$1" pad "$2"; }

# mix NAME INPUTS...: the plain sum of working files, all starting together; a shorter input
# ends in silence. No input is scaled: keep the parts quiet enough that the sum stays below
# full scale.
mix() {
    out=$1; shift
    if [ $# -eq 1 ]; then
        cp "$(wav "$1")" "$WORK/mix.tmp.wav"
    else
        for name do
            set -- "$@" -v 1 "$(wav "$name")"
            shift
        done
        sx -m "$@" "$WORK/mix.tmp.wav"
    fi
    mv "$WORK/mix.tmp.wav" "$(wav "$out")"
}

# octave_up NOTE: the note name an octave higher (C5 -> C6).
octave_up() { printf '%s%d' "${1%?}" $((${1#"${1%?}"} + 1)); }

# chime NAME NOTE LENGTH LEVEL: a bell-like tone (a sine with a quiet octave partial that fades
# faster) ringing out to silence over LENGTH; LEVEL is the peak of the fundamental, 0..1.
chime() {
    render "$1" synth "$3" sine "$2" fade h 0.006 "$3" "$3" vol "$4"
    render "$1.octave" synth "$3" sine "$(octave_up "$2")" fade l 0.004 "$3" "$3" \
        vol "$(awk -v l="$4" 'BEGIN { print l / 4 }')"
    mix "$1" "$1" "$1.octave"
}

# peak NAME: the largest sample magnitude of a working file, 0..1.
peak() {
    "$SOX" "$(wav "$1")" -n stat 2>&1 |
        awk '/^Maximum amplitude/ { m = $3 } /^Minimum amplitude/ { n = -$3 }
             END { print (m > n ? m : n) }'
}

# finish NAME PEAK_DB [BITRATE]: normalises the working file to a peak of PEAK_DB (-4 or lower:
# MP3 encoding overshoots the source peaks by a fraction of a decibel and the shipped files stay
# under -3 dBFS) and writes it to OUTPUT as MP3 at BITRATE kbit/s (128 by default). The file
# appears only once it is complete.
finish() {
    if awk -v p="$2" 'BEGIN { exit !(p > -4) }'; then
        echo "$0: peak level $2 dB is too close to full scale" >&2
        exit 1
    fi
    level=$(peak "$1")
    if awk -v p="$level" 'BEGIN { exit !(p < 0.0001) }'; then
        echo "$0: the mix is silent" >&2
        exit 1
    fi
    sx "$(wav "$1")" -t mp3 -C "${3:-128}" -r "$RATE" "$OUTPUT.tmp" gain -n "$2"
    mv "$OUTPUT.tmp" "$OUTPUT"
}
