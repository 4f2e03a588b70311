# "bg": the background music, a calm loop of 32 s (8 bars of 4/4 at 60 beats a minute). Soft
# pads and a low bass hold one chord a bar while a chime arpeggio walks the C major pentatonic
# over them, all in a gentle stereo room.
#
# The loop has no seam to hear. It is exactly 32 s long, and the room's echo that rings past
# the end is folded back onto the start, so the wave runs on unbroken from the last sample to
# the first. And the music breathes at the seam: the first chord swells in from silence, the
# arpeggio rests on the first and last eighth, and every note of the last bar has died away
# by the last quarter second. The MP3 encoder adds some 25 ms of silence at each end of the
# file; falling where the music is all but silent anyway, it cannot be heard as a gap.
. "$(dirname "$0")/sound_kit.sh"

EIGHTH=22050                    # samples: a half beat at 60 beats a minute
BAR=$((8 * EIGHTH))
LOOP=$((8 * BAR))
QUIET_FROM=$((LOOP - EIGHTH / 2))   # nothing of the last bar sounds past here
TAIL=$((3 * 44100))             # how long the echo is allowed to ring past the end

ARP_LENGTH=$((16 * EIGHTH / 5))    # 1.6 s: each chime rings under the next few

# length START WANTED: WANTED samples, or fewer so that a note starting at START is over by
# QUIET_FROM.
length() {
    if [ $(($1 + $2)) -gt "$QUIET_FROM" ]; then echo $((QUIET_FROM - $1)); else echo "$2"; fi
}

# The score, a bar a line (below the loop): bass note, three pad notes, and eight arpeggio
# eighths (- rests).
bar=0
while read -r bass pad1 pad2 pad3 arp; do
    start=$((bar * BAR))
    parts=""

    # Bass: the root, struck softly and dying away slowly under the next bar's.
    n=$(length "$start" "$((BAR + 2 * EIGHTH))")
    render "bar$bar.bass" synth "${n}s" sine "$bass" fade h 11025s "${n}s" "$((n / 2))s" vol 0.13
    parts="$parts bar$bar.bass"

    # Pads: soft triangles, the top dulled a little, each chord crossfading into the next over
    # a second (quarter-sine fades keep the sum even).
    n=$(length "$start" "$((BAR + 2 * EIGHTH))")
    for note in "$pad1" "$pad2" "$pad3"; do
        render "bar$bar.$note" synth "${n}s" triangle "$note" lowpass 1400 \
            fade q "$((2 * EIGHTH))s" "${n}s" "$((2 * EIGHTH))s" vol 0.07
        parts="$parts bar$bar.$note"
    done

    # Arpeggio.
    step=0
    for note in $arp; do
        if [ "$note" != - ]; then
            offset=$((step * EIGHTH))
            name="bar$bar.arp$step"
            chime "$name" "$note" "$(length $((start + offset)) "$ARP_LENGTH")s" 0.16
            at "$name" "${offset}s"
            parts="$parts $name"
        fi
        step=$((step + 1))
    done

    # shellcheck disable=SC2086 # part names have no spaces
    mix "bar$bar" $parts
    at "bar$bar" "${start}s"
    if [ "$bar" -eq 0 ]; then mv "$(wav bar0)" "$(wav music)"; else mix music music "bar$bar"; fi
    bar=$((bar + 1))
done <<'SCORE'
C2 C3 G3 E4   -  G4 C5 D5 E5 D5 C5 G4
A2 E3 A3 C4   A4 C5 E5 G5 A5 G5 E5 C5
F2 F3 A3 C4   C5 D5 A5 G5 D5 C5 A4 C5
G2 D3 G3 B3   G4 D5 G5 A5 G5 D5 E5 D5
C2 E3 G3 C4   C5 E5 G5 A5 G5 E5 D5 C5
E2 E3 G3 B3   E5 G5 A5 G5 E5 D5 E5 G5
F2 F3 A3 C4   A5 G5 D5 C5 A4 C5 D5 G5
G2 D3 G3 C4   D5 C5 A4 G4 A4 C5 D5 -
SCORE

# The room, in stereo, with time to ring out past the loop's end.
shape music channels 2 pad "0" "${TAIL}s" reverb 55 60 80 100 15 -2
sx "$(wav music)" "$(wav head)" trim 0 "${LOOP}s"
sx "$(wav music)" "$(wav tail)" trim "${LOOP}s"
mix loop head tail
finish loop -8 160
