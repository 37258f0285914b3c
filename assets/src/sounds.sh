#!/usr/bin/env bash
# Sound recipe, run by scripts/make-assets: sounds.sh WORK_DIR OUT_DIR.
# Everything is synthesised with sox; -R fixes the noise seed so reruns give identical files.
set -euo pipefail
w="$1"
out="$2"
sx() { sox -R -V1 "$@"; }
rate=(-r 44100)

# click: a falling sine blip over a tiny high noise tick, about 50 ms
sx -n "${rate[@]}" -c 1 "$w/blip.wav" synth 0.05 sine 2400/700 fade l 0 0.05 0.046
sx -n "${rate[@]}" -c 1 "$w/tick.wav" synth 0.006 whitenoise highpass 3000 fade t 0.0005 0.006 0.005 pad 0 0.044
sx -m -v 1 "$w/blip.wav" -v 0.5 "$w/tick.wav" "$w/click.wav" gain -n -1.5
lame --quiet --noreplaygain -b 96 -m m "$w/click.wav" "$out/click.mp3"

# cheers: a crowd roar made of layers, mixed, put in a big room, faded in and out.
# Naming the generator once per channel gives each side its own noise, hence the stereo width.
len=4.3
# the roar: broad pink noise that swells slowly
sx -n "${rate[@]}" -c 2 "$w/roar.wav" synth "$len" pinknoise pinknoise highpass 180 lowpass 4500 \
  tremolo 0.45 35 tremolo 1.7 20
# many open voices: noise through vowel-like bands, fluttering like overlapping shouts
sx -n "${rate[@]}" -c 2 "$w/ah.wav" synth "$len" pinknoise pinknoise bandpass 760 300h bandpass 760 400h \
  tremolo 4.7 45 tremolo 7.3 35 gain 10
sx -n "${rate[@]}" -c 2 "$w/ee.wav" synth "$len" pinknoise pinknoise bandpass 2300 600h \
  tremolo 6.1 50 tremolo 2.9 30 gain 8
# applause: bright noise chopped by beating tremolos into irregular claps, two layers out of step
sx -n "${rate[@]}" -c 2 "$w/clapa.wav" synth "$len" whitenoise whitenoise highpass 1200 lowpass 8000 \
  tremolo 8.7 100 tremolo 11.3 90 tremolo 13.9 80
sx -n "${rate[@]}" -c 2 "$w/clapb.wav" synth "$len" whitenoise whitenoise highpass 900 lowpass 6000 \
  tremolo 9.6 100 tremolo 12.7 85 tremolo 5.3 60
# a few whoops: voicy rising then falling sweeps at different moments and pitches
whoop() { # name delay start-Hz peak-Hz end-Hz seconds
  local up down
  up="$(awk -v s="$6" 'BEGIN { print s * 0.55 }')"
  down="$(awk -v s="$6" 'BEGIN { print s * 0.45 }')"
  sx -n "${rate[@]}" -c 1 "$w/$1a.wav" synth "$up" sawtooth "$3/$4" fade q 0.06
  sx -n "${rate[@]}" -c 1 "$w/$1b.wav" synth "$down" sawtooth "$4/$5" fade q 0 -0 "$down"
  sx "$w/$1a.wav" "$w/$1b.wav" "$w/$1.wav" lowpass 2400 bandpass 850 700h tremolo 6 25 pad "$2" 0 channels 2
}
whoop w1 0.30 420 880 700 0.75
whoop w2 1.20 560 1150 950 0.60
whoop w3 2.05 380 760 640 0.85
whoop w4 2.85 600 1250 1000 0.55
# one finger whistle
sx -n "${rate[@]}" -c 1 "$w/whistle.wav" synth 0.55 sine 2300/3100 fade q 0.04 0.55 0.2 pad 1.7 0 channels 2

sx -m -v 0.9 "$w/roar.wav" -v 0.55 "$w/ah.wav" -v 0.3 "$w/ee.wav" -v 0.16 "$w/clapa.wav" -v 0.14 "$w/clapb.wav" \
  -v 0.16 "$w/w1.wav" -v 0.13 "$w/w2.wav" -v 0.15 "$w/w3.wav" -v 0.12 "$w/w4.wav" -v 0.06 "$w/whistle.wav" \
  "$w/crowd.wav" trim 0 "$len"
sx "$w/crowd.wav" "$w/room.wav" reverb 45 50 90 100 20 fade q 0.35 4.0 1.3 trim 0 4.0
sx "$w/room.wav" "$w/cheers.wav" gain -n -1.5
lame --quiet --noreplaygain -b 128 -m j "$w/cheers.wav" "$out/cheers.mp3"
echo "made click.mp3 and cheers.mp3"
