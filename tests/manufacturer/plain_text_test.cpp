#include <gtest/gtest.h>

#include <unicode/uchar.h>
#include <unicode/uniset.h>

#include "manufacturer/markup_removal.h"
#include "manufacturer/vendor_parser.h"
#include "tests/support/plain_text_reference.h"

namespace {

constexpr std::string_view kVendorPage = R"(<!DOCTYPE html>
<HTML lang="en">
<HEAD><TITLE>Compatibility</TITLE><META charset="utf-8"></HEAD>
<body class="page">
<!-- begin navigation
     <p>This sentence is hidden.</p> -->
<nav id="top"><ul><li><a href="/">Home</a></li><li>Support</li></ul></nav>
<Script type="text/javascript">var s = "<p>not text</p>"; if (a < b && c > d) {}</SCRIPT >
<style>p { color: red; }</style>
<MAIN>
<H1>Tool&nbsp;Suite &amp; macOS</H1>
<P CLASS="lead">Tool Suite 4.2 is compatible with macOS 28.</p>
<div>Version&#160;4.1	&quot;legacy&quot;  doesn&#39;t run on macOS 28.<BR/>Use&apos;em with care: 3 &lt; 4 &gt; 2.</div>
<table><tr><th>App</th><td>Status</td></tr><TR><td>Tool Suite</td><td>gepr&uuml;ft f&auml;hig &ouml;ffnet</td></tr></table>
<pre>keep &amp;lt;b&amp;gt; literal</pre><img src="x.png" alt="">after image
</MAIN>
<footer><p>&copy; Example Inc.</p></footer>
</body></HTML>
)";

constexpr std::string_view kVendorPageText =
    " \n \n\n \n\n\n\n\n \n\nTool Suite & macOS\n\n\nTool Suite 4.2 is compatible with macOS 28.\n\n\n"
    "Version 4.1 \"legacy\" doesn't run on macOS 28.\nUse'em with care: 3 < 4 > 2.\n\n \n App Status \n\n"
    " Tool Suite gepr\u00fcft f\u00e4hig \u00f6ffnet \n \n keep <b> literal after image\n \n\n \n";

TEST(PlainText, RealisticVendorPage)
{
    EXPECT_EQ(VendorParser::plainText(kVendorPage), kVendorPageText);
    EXPECT_EQ(PlainTextReference::plainText(kVendorPage), kVendorPageText);
}

TEST(PlainText, RealisticVendorPageToFinding)
{
    AppResult app;
    app.name = "Tool Suite";
    const VendorSource source{"https://vendor.example/compat", {app.name}, false};
    const std::string text = VendorParser::plainText(kVendorPage);

    app.version = "4.2";
    const VendorFinding current = VendorParser::analyze(text, app, source);
    EXPECT_EQ(current.status, VendorStatus::supported);
    EXPECT_EQ(current.evidence, "Tool Suite 4.2 is compatible with macOS 28.");

    app.version = "4.1";
    const VendorFinding older = VendorParser::analyze(text, app, source);
    EXPECT_EQ(older.status, VendorStatus::review);
    EXPECT_EQ(older.evidence, "Tool Suite 4.2 is compatible with macOS 28.\n"
                              "Version 4.1 \"legacy\" doesn't run on macOS 28.");
}

TEST(PlainText, Table)
{
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"<script>alert('x')</script>", ""},
        {"fish &amp; chips", "fish & chips"},
        {"&lt;b&gt;bold&lt;/b&gt;", "<b>bold</b>"},
        {"&amp;lt;", "<"},
        {"one<br>two", "one\ntwo"},
        {"one<br/>two<BR />three", "one\ntwo\nthree"},
        {"one<img src=a.png>two", "one two"},
        {"<script>a</SCRIPT>b", "b"},
        {"<nav>a<nav>b</nav>c</nav>d", "c d"},
        {"a\t \t b", "a b"},
        {"a\n\nb", "a\n\nb"},
        {"a \r\n b", "a \n b"},
        {"<pre>a</pre><param><link rel=x><track>", " a "},
        {"<scripts>x</scripts>", " x "},
        {"<script>never closed", " never closed"},
        {"<!-- never closed <p>x", "<!-- never closed \nx"},
        {"<!---->a<!-- b -->c", "ac"},
        {"<!-->a-->b", "b"},
        {"&Uuml;&szlig;&#x41;&#65;", "&Uuml;&szlig;&#x41;&#65;"},
        {"a<>b", "a<>b"},
        {"a < b > c", "a c"},
        {"<h7>x</h7><h6>y</h6>", " x \ny\n"},
        {"<style >x</style\n>after", "after"},
        {"\u00a0a\u2003\u2028b\u0085c", " a b c"},
    };
    for (const auto& [html, text] : cases) {
        SCOPED_TRACE(html);
        EXPECT_EQ(VendorParser::plainText(html), text);
        EXPECT_EQ(PlainTextReference::plainText(html), text);
    }
}

// Inputs where a naive scanner and the quoted patterns part ways: each must come out exactly as the literal
// ICU chain has it.
TEST(PlainText, SameAsTheLiteralChainOnNastyInputs)
{
    const std::string_view cases[] = {
        "<script><script></script>x</script>",
        "<script>a</style></script>b",
        "<style>a</STYLE >b<style>c",
        "<script x=\">\">y</script>z",
        "<script\n>a</script\t\n >b",
        "<script/>a</script>",
        "<script-x>a</script-x>b",
        "<script_x>a</script_x>b",
        "<scriptä>a</script>b",
        "<script\u0301>a</script>b",
        "<script\u00ad>a</script>b",
        "<script\u200d>a</script>b",
        "<script\u0663>a</script>b",
        "<\u017fcript>a</script>b",
        "<script>a</\u017fCRIPT>b",
        "<\ufb06yle>a</STYLE>b",
        "<style>a</\ufb06yle>b",
        "<\u017fection>a</\u017fection>",
        "<l\u0130>a",
        "<\u1e96>a",
        "<HEAD>a</head>b<FOOTER>c</Footer>d",
        "<nav><!-- </nav> -->x</nav>y",
        "<!-- <script> -->a</script>b",
        "<p<p<p>",
        "</p>x</ p>y</P >",
        "<h1x>a<h12>b<h1-x>c",
        "<div\u00a0class=a>b",
        "<<>>",
        "<<<a>",
        "<script><",
        "<script",
        "<",
        "<!--",
        "<!--->",
        "<!--<!---->-->",
        "&amp;amp;lt;&amp;nbsp;",
        "&#160&nbsp;;",
        "\r\n\t\v\f \u0085\u180e\u200b\u3000x",
    };
    for (std::string_view html : cases) {
        SCOPED_TRACE(html);
        EXPECT_EQ(VendorParser::plainText(html), PlainTextReference::plainText(html));
    }
}

// Each tag-removing step against its own pattern, with every character whose case folding, word-character
// status or white-space status could change a match put after a tag name, inside one and in closing tags.
TEST(PlainText, MarkupStepsAgreeWithTheirPatternsAroundUnusualCharacters)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeSet interesting(u"[[:Changes_When_Casefolded:][:Grapheme_Extend:][:Cf:][:White_Space:][:Pc:]"
                                u"[:Nd:][:Alphabetic:]&[\\u0000-\\u2fff]]",
                                status);
    ASSERT_TRUE(U_SUCCESS(status));
    interesting.add(0x1d7ce).add(0x1f600).add(0x10400).add(0xfb05).add(0xfb06).add(0x212a).add(0x17f);
    std::array steps = {MarkupRemoval::removeComments, MarkupRemoval::removeHiddenElements,
                        MarkupRemoval::breakBlockTags, MarkupRemoval::blankTags};
    const char16_t* templates[] = {u"<script@>a</script>b", u"<script>a</script@>b", u"<style>a</@tyle>b",
                                   u"<@cript>a</SCRIPT>b",  u"<p@>a</@>b",           u"<h1@>a<@r>b",
                                   u"<@ection>a<br@>"};
    int checked = 0;
    for (int32_t i = 0; i < interesting.getRangeCount(); ++i) {
        for (UChar32 c = interesting.getRangeStart(i); c <= interesting.getRangeEnd(i); ++c) {
            for (const char16_t* shape : templates) {
                icu::UnicodeString text(shape);
                text.findAndReplace(u"@", icu::UnicodeString(c));
                for (int step = 0; step < 4; ++step) {
                    std::u16string fast(text.getBuffer(), std::size_t(text.length()));
                    steps[std::size_t(step)](fast);
                    if (icu::UnicodeString(fast.data(), std::int32_t(fast.size())) !=
                        PlainTextReference::markupStep(step, text)) {
                        std::string shown;
                        ADD_FAILURE() << "step " << step + 1 << " differs for U+" << std::hex << c << " in "
                                      << text.toUTF8String(shown);
                    }
                }
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 10000);
}

TEST(PlainText, IllFormedUtf8BecomesReplacementCharacters)
{
    const std::string html = "a\xff<p>b\xc3";
    EXPECT_EQ(VendorParser::plainText(html), "a\xef\xbf\xbd\nb\xef\xbf\xbd");
    EXPECT_EQ(PlainTextReference::plainText(html), VendorParser::plainText(html));
}

} // namespace
