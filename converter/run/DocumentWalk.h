// Which source records belong to a document: Src1 walks its document key; Src<n> (n >= 2) is sought on
// the related key (a text key compared on as many characters as the document key has, a numeric key k
// sought as k x 100), or through its link table Lnk<n>, whose link field leads to Src<n>'s records and
// which puts Src<n> at its end once the link records leave the document.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "converter/run/Printany.h"
#include "platform/xbase/expr/Expression.h"

namespace converter {

// The area of an alias (any case); 0 for none or an empty alias.
int aliasArea(const std::string& alias);
// Whether the area stands past its last record.
bool areaAtEnd(int area);

class DocumentWalk {
  public:
    DocumentWalk(Runtime& rt, const std::vector<LinkTable>& links) : rt_(rt), links_(links) {}

    // Src1 on the record (0: its first), the document key compiled from the text (empty: Src1's order
    // key, if any) and sought; the order keys of Src2 .. Src<tableCount> and their links prepared.
    void start(long long recordNumber, const std::string& keyExpression, int tableCount);
    bool hasKey() const { return documentKeyText_.has_value(); }

    // The document key read again on the current Src1 record, and Src<n>, n >= 2, sought on it.
    void positionRelated();
    // Whether the walk of Src<n> goes on to its current record after the first one.
    bool goesOn(int n);
    // Src<n> to its next record.
    void advance(int n);

  private:
    struct Related {
        int n = 0;
        std::optional<xbase::Expression> sourceKey;  // the order key of Src<n>
        std::optional<xbase::Expression> linkKey;    // the order key of Lnk<n>
        std::optional<xbase::Expression> linkSeek;   // Src<n>'s key over the link field's value fNom_p
        std::string linkField;
        bool linked() const;
    };

    void prepareLink(Related& r);
    void position(Related& r);
    void seekThroughLink(Related& r);
    Related* related(int n);

    xbase::Value keyOf(xbase::Expression& key, int area);
    xbase::Value relatedKey() const;
    bool relatedMatch(const xbase::Value& key) const;

    Runtime& rt_;
    const std::vector<LinkTable>& links_;
    std::vector<Related> related_;
    std::optional<xbase::Expression> documentKeyText_;  // on Src1
    xbase::Value documentKey_;
};

}  // namespace converter
