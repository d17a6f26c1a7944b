/* FreeType's options as Debian's sources set them, but for those no plain TrueType font uses. */
#include <freetype/config/ftoption.h>
/* Fonts in gzip files and WOFF fonts: without them FreeType's own copy of zlib stays out. */
#undef FT_CONFIG_OPTION_USE_ZLIB
