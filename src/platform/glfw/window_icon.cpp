// The window's icon: the same picture as the desktop icon, handed to the window manager at a few
// sizes so the title bar, task bar and window switcher each get a sharp one. An icon file that is
// missing or damaged is left out; with none at all the window keeps the desktop's default icon.
#include <stb/stb_image.h>

#include <string>
#include <vector>

#include "platform/framework.h"
#include "platform/glfw/internal.h"

namespace zxglfw {

void SetWindowIcon(GLFWwindow* window) {
  static constexpr int kSizes[] = {16, 32, 48, 64, 128};
  std::vector<GLFWimage> images;
  std::vector<stbi_uc*> pixels;
  for (int size : kSizes) {
    const std::string file = DataPath() + "icons/zandrolux-" + std::to_string(size) + ".png";
    int w = 0, h = 0, comp = 0;
    stbi_uc* data = stbi_load(file.c_str(), &w, &h, &comp, 4);
    if (data == nullptr) continue;
    pixels.push_back(data);
    images.push_back(GLFWimage{w, h, data});
  }
  if (!images.empty()) glfwSetWindowIcon(window, static_cast<int>(images.size()), images.data());
  for (stbi_uc* data : pixels) stbi_image_free(data);
}

}  // namespace zxglfw
