#pragma once
// A tree form of the scanned files; the scanner makes one but nothing fills or reads it.
namespace pellora {

class HierarchicalFileList {};

}  // namespace pellora
