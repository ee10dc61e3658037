// The archive's record of which documents went into an electronic copy.
#pragma once

class TDocs;

// Sets the archive's "converted" flag on every document the copy's task took: the ticked identities of
// each entry and, under each, the ticked linked ones of the same declaration. Lines the user unticked
// were not converted and stay unmarked. The cached archive bases are closed afterwards.
void MarkConvertedDocuments(const TDocs& docs);
