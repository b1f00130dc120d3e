#pragma once
// The drawing-command language. Filled in by its own change.
namespace kubrant::platform {
class DrawInterpreter {
 public:
  DrawInterpreter() = default;
};
}  // namespace kubrant::platform
