#pragma once
// The audio/video reader's table: common keys, ID3 v2.2 and v2.3/2.4 frame identifiers to stored keys.
#include <string>
#include <unordered_map>

namespace pellora::avkit {

std::unordered_map<std::string, std::string> stringValueKeys();  // 162 entries

}  // namespace pellora::avkit
