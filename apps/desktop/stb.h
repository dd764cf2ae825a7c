#pragma once
// stb's PNG reader and writer, with their warnings kept out of ours. The one file that
// owns an implementation defines STB_IMAGE_IMPLEMENTATION or
// STB_IMAGE_WRITE_IMPLEMENTATION before including this.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop
