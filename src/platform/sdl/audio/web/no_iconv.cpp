// The C library's iconv brings every legacy character set it converts (CJK tables, about
// 0.1 MB of the page's download after compression), and nothing in the page needs it: its one
// caller is SDL_mixer reading an MP3's text tags, which a sound loaded as a chunk never keeps
// (and the game's sounds carry none). Defined here, these take its place at link time; every
// conversion is refused, so a tag's text is left out, as SDL_mixer does for any it cannot read.
#include <iconv.h>

#include <cerrno>
#include <cstddef>

extern "C" {

iconv_t iconv_open(const char*, const char*) {
  errno = EINVAL;
  return reinterpret_cast<iconv_t>(-1);
}

size_t iconv(iconv_t, char**, size_t*, char**, size_t*) {
  errno = EBADF;
  return static_cast<size_t>(-1);
}

int iconv_close(iconv_t) {
  return 0;
}
}
