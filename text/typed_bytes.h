// Bytes as they are typed, one at a time, become characters: a UTF-8
// sequence its code point once it is whole, and a byte that is no UTF-8
// the characters of its escape (\xfe), as quoted_text writes it, so the
// bytes after it are read as they came.  A character quoted_text would
// escape (a C1 control, a bidi isolate) comes as its escape too; ASCII,
// controls included, comes as it is, since an editor acts on those.
#pragma once
#include <string>

struct TypedBytes {
    std::string held;  // the beginning of a sequence, waiting for its rest
};

// The characters that byte completes, in order; none while a sequence
// waits for its rest.
std::u32string take_typed_byte(TypedBytes* typed, char byte);
