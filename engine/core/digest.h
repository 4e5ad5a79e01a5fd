#pragma once
// SHA-256 digests, for telling whether two files or two sets of files hold the
// same bytes (a recorded run and the assets it was made with).

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Sha256 {
  public:
    Sha256();
    Sha256& Add(std::string_view bytes);
    // The digest of everything added, as 64 lower-case hex digits. Ends the
    // digest: add nothing after it.
    std::string Hex();

    static std::string Of(std::string_view bytes) { return Sha256().Add(bytes).Hex(); }

  private:
    void Block(const unsigned char* block);

    uint32_t state_[8];
    unsigned char buffer_[64];
    size_t buffered_ = 0;
    uint64_t length_ = 0;
};

}  // namespace engine
