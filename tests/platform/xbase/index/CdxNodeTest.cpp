// CDX pages in memory and on disk: a page that does not fit is refused by the encoder, never written
// with its keys over its entries.
#include <gtest/gtest.h>

#include <string>

#include "platform/xbase/index/CdxNode.h"

namespace xbase {
namespace {

TEST(CdxNode, Encode_RefusesANodeLargerThanItsPageAndEncodesOneThatJustFits) {
    struct Case {
        const char* what;
        bool leaf;
        size_t entries;
        bool fits;
    };
    // Key length 10: a leaf entry takes 3 + 10 bytes of 488, an interior page holds 27 entries.
    const Case cases[] = {
        {"full leaf", true, 37, true},
        {"leaf one entry over", true, 38, false},
        {"full interior", false, 27, true},
        {"interior one entry over", false, 28, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CdxNode n;
        n.attributes = c.leaf ? CdxNode::kLeaf : 0;
        n.keyLength = 10;
        for (size_t i = 0; i < c.entries; ++i) {
            std::string key(10, 'x');
            key[0] = static_cast<char>('0' + i);  // nothing shared with the key before
            n.insert(i, key, static_cast<uint32_t>(i + 1), c.leaf ? 0 : 512 * static_cast<uint32_t>(i + 2));
        }
        EXPECT_EQ(cdxNodeFits(n), c.fits);
        unsigned char page[kCdxPageSize];
        if (c.fits) {
            encodeCdxNode(n, page);
            const CdxNode back = decodeCdxNode(page, 10, ' ');
            EXPECT_EQ(back.keys, n.keys);
            EXPECT_EQ(back.recs, n.recs);
        } else {
            EXPECT_THROW(encodeCdxNode(n, page), CdxPageError);
        }
    }
}

}  // namespace
}  // namespace xbase
