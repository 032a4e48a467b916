/* Loaded into rv3 with LD_PRELOAD, makes FFmpeg's libraries look built
   without the encoders named in RV3_TEST_ENCODERS_MISSING (names separated by
   commas, as avcodec_find_encoder_by_name takes them); every other encoder is
   looked up as usual. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>

typedef struct AVCodec AVCodec;

static int Missing(const char* name) {
  const char* list = getenv("RV3_TEST_ENCODERS_MISSING");
  const size_t length = strlen(name);
  while (list && *list) {
    const char* end = strchr(list, ',');
    const size_t n = end ? (size_t)(end - list) : strlen(list);
    if (n == length && strncmp(list, name, n) == 0) return 1;
    list = end ? end + 1 : NULL;
  }
  return 0;
}

const AVCodec* avcodec_find_encoder_by_name(const char* name) {
  typedef const AVCodec* (*Find)(const char*);
  static Find real;
  if (!real) real = (Find)dlsym(RTLD_NEXT, "avcodec_find_encoder_by_name");
  if (name && Missing(name)) return NULL;
  return real ? real(name) : NULL;
}
