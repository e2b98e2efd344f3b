// A generated PNG read whole as RGBA, for the tests that look at the art in the data folder.
#pragma once

#include <stb/stb_image.h>

#include <string>
#include <vector>

struct Pixels {
  int w = 0, h = 0;
  std::vector<unsigned char> rgba;  // empty when the file could not be read
  const unsigned char* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
};

inline Pixels LoadPng(const std::string& path) {
  Pixels p;
  int comp = 0;
  unsigned char* data = stbi_load(path.c_str(), &p.w, &p.h, &comp, 4);
  if (data) {
    p.rgba.assign(data, data + static_cast<size_t>(p.w) * p.h * 4);
    stbi_image_free(data);
  }
  return p;
}
