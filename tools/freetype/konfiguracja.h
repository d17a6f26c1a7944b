/* FreeType as the game builds it, put before every FreeType source: the modules and options. */
/* The game opens one TrueType font, compiled in, and no other kind: FreeType's other font drivers,
   renderers and decompressors would only add code and the notices of their authors. */
#define FT_CONFIG_MODULES_H <zelvon_moduly.h>
#define FT_CONFIG_OPTIONS_H <zelvon_opcje.h>
