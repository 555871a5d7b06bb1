// A program that makes many nodes and returns from main at once, while their reads are still
// queued and one is running: it must exit cleanly (its test checks the exit status).
#include <string>

#include "catalogue/FileNode.h"

int main() {
  for (int i = 0; i < 20000; ++i) {
    const std::string name = "IMG_" + std::to_string(i) + ".jpg";
    pellora::FileNode::make(name, "/nonexistent-pellora-quit/" + name, "");
  }
  return 0;
}
