// Anchor of the library that carries the placeholder factory images as Qt
// resources under ":/firmware/NAME.bin".
namespace quellor {
int firmwareResourcesAnchor() { return 0; }
}  // namespace quellor
