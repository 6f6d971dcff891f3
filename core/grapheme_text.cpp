#include "core/grapheme_text.h"

#include <cstdlib>
#include <memory>

#include <unicode/brkiter.h>
#include <unicode/utext.h>

namespace GraphemeText {
namespace {

// One iterator per thread: creating one costs far more than using it on a sentence.
icu::BreakIterator& threadIterator()
{
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status) || !made) {
            std::abort(); // ICU's own data is missing: nothing that counts characters can work
        }
        return made;
    }();
    return *iterator;
}

icu::BreakIterator& iteratorOver(const icu::UnicodeString& text)
{
    icu::BreakIterator& iterator = threadIterator();
    iterator.setText(text);
    return iterator;
}

using Utf8Text = std::unique_ptr<UText, decltype(&utext_close)>;

// The thread's iterator over UTF-8 `text` in place; its positions are byte offsets. `holder` keeps the text
// open while the iterator is used.
icu::BreakIterator& iteratorOverUtf8(std::string_view text, Utf8Text& holder)
{
    UErrorCode status = U_ZERO_ERROR;
    holder.reset(utext_openUTF8(nullptr, text.data(), std::int64_t(text.size()), &status));
    icu::BreakIterator& iterator = threadIterator();
    iterator.setText(holder.get(), status);
    if (U_FAILURE(status)) {
        std::abort(); // opening a UText over memory we own cannot fail short of running out of memory
    }
    return iterator;
}

} // namespace

std::size_t count(const icu::UnicodeString& text)
{
    icu::BreakIterator& iterator = iteratorOver(text);
    std::size_t clusters = 0;
    for (std::int32_t at = iterator.first(); (at = iterator.next()) != icu::BreakIterator::DONE;) {
        ++clusters;
    }
    return clusters;
}

bool atLeast(std::string_view text, std::size_t clusters)
{
    Utf8Text utf8(nullptr, utext_close);
    icu::BreakIterator& iterator = iteratorOverUtf8(text, utf8);
    std::size_t counted = 0;
    for (iterator.first(); counted < clusters && iterator.next() != icu::BreakIterator::DONE;) {
        ++counted;
    }
    return counted >= clusters;
}

std::vector<std::size_t> clusterEnds(std::string_view text)
{
    Utf8Text utf8(nullptr, utext_close);
    icu::BreakIterator& iterator = iteratorOverUtf8(text, utf8);
    std::vector<std::size_t> ends;
    for (std::int32_t at = iterator.first(); (at = iterator.next()) != icu::BreakIterator::DONE;) {
        ends.push_back(std::size_t(at));
    }
    return ends;
}

icu::UnicodeString prefix(const icu::UnicodeString& text, std::size_t clusters)
{
    icu::BreakIterator& iterator = iteratorOver(text);
    std::int32_t end = iterator.first();
    for (std::size_t i = 0; i < clusters; ++i) {
        const std::int32_t next = iterator.next();
        if (next == icu::BreakIterator::DONE) {
            break;
        }
        end = next;
    }
    return icu::UnicodeString(text, 0, end);
}

} // namespace GraphemeText
