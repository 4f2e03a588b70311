# "win": a bright chime climbing for a cleared level, about a second: four bell notes rise
# through a major arpeggio and ring on into a small room.
. "$(dirname "$0")/sound_kit.sh"

chime c5 C5 0.70 0.25
chime e5 E5 0.70 0.25
chime g5 G5 0.70 0.25
chime c6 C6 0.75 0.25
at e5 0.09
at g5 0.18
at c6 0.27
mix win c5 e5 g5 c6
shape win pad 0 0.4 reverb 30 50 40 100 0 0
shape win trim 0 1.1 fade t 0 1.1 0.1
finish win -4
