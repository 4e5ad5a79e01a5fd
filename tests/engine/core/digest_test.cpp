/*
 * Checks SHA-256 against known digests, and that the same bytes added in pieces give the same
 * result.
 */
#include "engine/core/digest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Known digests, and the same bytes added in pieces across block edges.
TEST(DigestTest, Sha256MatchesKnownDigestsWhateverThePieces) {
    EXPECT_EQ(engine::Sha256::Of(""),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(engine::Sha256::Of("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    std::string million(1000000, 'a');
    EXPECT_EQ(engine::Sha256::Of(million),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    engine::Sha256 pieces;
    // Pieces of 63 bytes shift by one against the 64-byte blocks, so the cuts fall at every
    // offset. The last piece is a single byte, since 15873 * 63 = 999999.
    for (size_t at = 0; at < million.size(); at += 63)
        pieces.Add(std::string_view(million).substr(at, 63));
    EXPECT_EQ(pieces.Hex(), engine::Sha256::Of(million));
}

}  // namespace
