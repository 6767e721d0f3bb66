# Sourced by the benchmarks that play video.

# make_clip <file>: 40 seconds of 1080p at 30 frames a second. Grain and a rate of 5 Mbit/s make the
# decoder work as it does on a real episode.
make_clip() {
  ffmpeg -nostdin -v error -f lavfi -i "testsrc2=1920x1080:r=30:d=40,noise=alls=8:allf=t" \
    -c:v libx264 -preset veryfast -b:v 5M -pix_fmt yuv420p -movflags +faststart "$1"
}
