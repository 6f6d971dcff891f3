// Page text of 2 MB pages, ordinary and adversarial (unclosed comments, tag openers without ">", elements
// that never close, references everywhere). Baseline: the literal ICU chain on the ordinary page, measured
// in the same run. The literal chain on the adversarial pages is measured at small sizes only, where its
// quadratic growth already shows.
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "manufacturer/vendor_parser.h"
#include "tests/support/plain_text_reference.h"

namespace {

constexpr std::size_t kPageSize = 2 * 1024 * 1024;

struct Page {
    const char* name;
    std::string_view unit;
};

const Page kPages[] = {
    {"ordinary vendor page",
     "<div class=\"row\"><p>Tool Suite 4.2 is compatible with macOS 28.</p><!-- note --><a href=\"/x\">more</a>"
     "<script>var a = 1;</script>&nbsp;&amp;</div>\n"},
    {"unclosed comments", "<!-- "},
    {"script openers without >", "<script "},
    {"script elements never closed", "<script>x"},
    {"closing tags of another element", "<style>a</script>"},
    {"block tag openers without >", "<p <div "},
    {"lone < characters", "< "},
    {"references everywhere", "&amp;lt;&nbsp;"},
    {"white space runs", " \t \r "},
};

} // namespace

int main()
{
    const std::string ordinary = bench::repeated(kPages[0].unit, kPageSize);
    const double baseline = bench::bestSeconds(3, [&] { PlainTextReference::plainText(ordinary); });
    std::printf("plainText on 2 MB pages; baseline: literal ICU chain on the ordinary page, %.1f ms\n", baseline * 1e3);
    double worst = 0;
    for (const Page& page : kPages) {
        const std::string html = bench::repeated(page.unit, kPageSize);
        const double fast = bench::bestSeconds(3, [&] { VendorParser::plainText(html); });
        worst = std::max(worst, fast);
        std::printf("  %-34s %8.1f ms  ratio to baseline %.2f\n", page.name, fast * 1e3, fast / baseline);
    }
    std::printf("  worst case: %.1f ms for 2 MB (ratio to baseline %.2f)\n", worst * 1e3, worst / baseline);

    std::printf("literal ICU chain on adversarial pages (quadratic), against plainText on the same text:\n");
    for (const Page& page : {kPages[1], kPages[2], kPages[5]}) {
        for (std::size_t size : {16 * 1024, 64 * 1024}) {
            const std::string html = bench::repeated(page.unit, size);
            const double literal = bench::bestSeconds(1, [&] { PlainTextReference::plainText(html); });
            const double fast = bench::bestSeconds(3, [&] { VendorParser::plainText(html); });
            std::printf("  %-34s %4zu KB  literal %8.1f ms  plainText %6.2f ms  ratio %.0f\n", page.name, size / 1024,
                        literal * 1e3, fast * 1e3, literal / fast);
        }
    }
    return 0;
}
