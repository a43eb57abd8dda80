/*
 * Encodes a whole message as a single masked frame: type byte, length, four key bytes, then the
 * payload XORed with the repeating key. It keeps no state, and `payload` must not point into
 * `out`, which may reallocate as it grows.
 */
#include "platform/net/detail/WebSocketFrame.h"

namespace platform::detail {

void appendClientFrame(std::string& out, bool binary, std::string_view payload, std::uint32_t mask) {
    constexpr unsigned char kFinal = 0x80, kText = 0x1, kBinary = 0x2, kMasked = 0x80;
    const std::uint64_t size = payload.size();
    out.push_back(static_cast<char>(kFinal | (binary ? kBinary : kText)));
    if (size < 126) {
        out.push_back(static_cast<char>(kMasked | size));
    } else if (size <= 0xffff) {
        // A size of 300 gives the bytes 0xFE 0x01 0x2C, high byte first.
        out.push_back(static_cast<char>(kMasked | 126));
        out.push_back(static_cast<char>(size >> 8));
        out.push_back(static_cast<char>(size & 0xff));
    } else {
        // The eight-byte form starts at 65536.
        out.push_back(static_cast<char>(kMasked | 127));
        for (int shift = 56; shift >= 0; shift -= 8)
            out.push_back(static_cast<char>((size >> shift) & 0xff));
    }
    // The key bytes must go out in the same order the XOR uses them.
    const unsigned char key[4] = {static_cast<unsigned char>(mask >> 24),
                                  static_cast<unsigned char>(mask >> 16),
                                  static_cast<unsigned char>(mask >> 8), static_cast<unsigned char>(mask)};
    out.append(reinterpret_cast<const char*>(key), 4);
    const std::size_t start = out.size();
    out.resize(start + payload.size());
    char* dst = out.data() + start;
    for (std::size_t i = 0; i < payload.size(); ++i)
        dst[i] = static_cast<char>(static_cast<unsigned char>(payload[i]) ^ key[i & 3]);
}

} // namespace platform::detail
