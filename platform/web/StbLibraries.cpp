// The code of the stb libraries the web layer decodes with, compiled once: PNG pictures
// (WebImageLoader), TrueType glyphs (WebFont) and Ogg Vorbis sounds (WebAudioClip).
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

// Without STB_VORBIS_HEADER_ONLY the header brings the decoder's code.
#include <stb/stb_vorbis.h>
