/*
 * Pins down how Decimal parses, prints, rounds, compares and converts, as a base-10 value with a
 * magnitude below 2^96 and up to 28 decimals. Many checks compare toString output, because the
 * text shows the scale (the number of decimals) that == ignores. A table of texts runs as one
 * parameterized test per row; the plain tests after it cover refused input, JSON numbers,
 * arithmetic and conversions. Values that cannot fit are expected to raise standard exceptions.
 * The tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/types/Decimal.hpp"

using pirrowick::engine::Decimal;

namespace {

// One row gives the text to parse and the exact text expected back, scale included, so "1.10" and
// "1.1" would be different expectations.
struct TextCase {
    const char* input;
    const char* text;
};

class DecimalTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(DecimalTextTest, ParsesToExactText) {
    EXPECT_EQ(Decimal::parse(GetParam().input).toString(), GetParam().text);
}

// An exponent shifts the scale: 1.50e-2 has digits 150 and scale 2 + 2 = 4, giving 0.0150. Zero
// loses its minus sign but keeps its decimals. For 7922816251426433759354395033.55 one decimal is
// tried first: the tie rounds the odd digits ...50335 up to ...50336, which is 2^96 and does not
// fit, so the last decimal goes too and ...5033.6 becomes ...5034. With .45 the tie lands on the
// even 4 and stays.
INSTANTIATE_TEST_SUITE_P(
    Texts, DecimalTextTest,
    testing::Values(TextCase{"0", "0"}, TextCase{"0.5", "0.5"}, TextCase{"1.10", "1.10"},
                    TextCase{"-0.0005", "-0.0005"}, TextCase{"1000000", "1000000"}, TextCase{"1E-05", "0.00001"},
                    TextCase{"2.50e+3", "2500"}, TextCase{"1.5E+3", "1500"}, TextCase{"1.50e-2", "0.0150"},
                    TextCase{"-0", "0"}, TextCase{"-0.00", "0.00"}, TextCase{"+7", "7"}, TextCase{"007.50", "7.50"},
                    TextCase{"79228162514264337593543950335", "79228162514264337593543950335"},
                    TextCase{"-79228162514264337593543950335", "-79228162514264337593543950335"},
                    TextCase{"0.1234567890123456789012345678", "0.1234567890123456789012345678"},
                    // Past 28 decimals the value rounds half to even.
                    TextCase{"0.12345678901234567890123456785", "0.1234567890123456789012345678"},
                    TextCase{"0.12345678901234567890123456775", "0.1234567890123456789012345678"},
                    TextCase{"0.123456789012345678901234567851", "0.1234567890123456789012345679"},
                    TextCase{"0.00000000000000000000000000001", "0.0000000000000000000000000000"},
                    // 29 significant digits do not all fit under 2^96 with this many decimals.
                    TextCase{"7.9228162514264337593543950335", "7.9228162514264337593543950335"},
                    TextCase{"9.9999999999999999999999999999", "10.000000000000000000000000000"},
                    // Rounding up the largest 96-bit magnitude drops one more decimal, rounded again.
                    TextCase{"7922816251426433759354395033.55", "7922816251426433759354395034"},
                    TextCase{"-7922816251426433759354395033.55", "-7922816251426433759354395034"},
                    TextCase{"7922816251426433759354395033.45", "7922816251426433759354395033.4"},
                    TextCase{"7922816251426433759354395033.549", "7922816251426433759354395034"},
                    TextCase{"1" "00000000000000000000000000000000000000e-20", "1000000000000000000.0000000000"}),
    [](const testing::TestParamInfo<TextCase>& info) { return "case" + std::to_string(info.index); });

// Both entry points must agree: tryParse reports a bad text by an empty result, parse by
// invalid_argument. Surrounding spaces, a comma and an exponent without digits are refused, not
// skipped or cut off.
TEST(DecimalTest, RejectsTextsThatAreNotNumbers) {
    for (const char* bad : {"", "-", "abc", "1e", "1.2.3", "0x10", " 1", "1 ", "1e+", "--1", "NaN", "Infinity", "1,5"}) {
        EXPECT_FALSE(Decimal::tryParse(bad)) << bad;
        EXPECT_THROW(Decimal::parse(bad), std::invalid_argument) << bad;
    }
}

// The largest magnitude is 2^96 - 1 = 79228162514264337593543950335. Decimals can be rounded away
// to make a value fit, but integer digits cannot, so one more than that is already an overflow.
TEST(DecimalTest, RejectsIntegerPartsThatDoNotFit) {
    EXPECT_THROW(Decimal::parse("79228162514264337593543950336"), std::overflow_error);
    EXPECT_THROW(Decimal::parse("1e29"), std::overflow_error);
    EXPECT_THROW(Decimal::parse("-1e400"), std::overflow_error);
    EXPECT_FALSE(Decimal::tryParse("79228162514264337593543950336"));
}

// Only a value without decimals gets ".0" appended; one that has decimals keeps its own text.
TEST(DecimalTest, WritesJsonNumbersWithADecimalPlace) {
    EXPECT_EQ(Decimal(20).toJsonNumber(), "20.0");
    EXPECT_EQ(Decimal::parse("0.5").toJsonNumber(), "0.5");
    EXPECT_EQ(Decimal::parse("1.0").toJsonNumber(), "1.0");
    EXPECT_EQ(Decimal(-3).toJsonNumber(), "-3.0");
}

TEST(DecimalTest, ComparesByValueAndKeepsScale) {
    EXPECT_EQ(Decimal::parse("1.10"), Decimal::parse("1.1"));
    // Equality is numeric, while identical also compares the scale: 2 decimals against 1 here.
    EXPECT_FALSE(Decimal::parse("1.10").identical(Decimal::parse("1.1")));
    EXPECT_LT(Decimal::parse("-1.5"), Decimal(1));
    EXPECT_LT(Decimal::parse("-2"), Decimal::parse("-1.99"));
    EXPECT_GT(Decimal::parse("20.000000000000000000000000001"), Decimal(20));
    EXPECT_EQ(Decimal::parse("-0.0"), Decimal(0));
}

TEST(DecimalTest, ArithmeticIsExact) {
    EXPECT_EQ((Decimal::parse("0.1") + Decimal::parse("0.2")).toString(), "0.3");
    EXPECT_EQ((Decimal::parse("1.50") - Decimal::parse("2")).toString(), "-0.50");
    EXPECT_EQ((Decimal::parse("1.0") * Decimal::parse("1.00")).toString(), "1.000");
    // Points for one ad at the default eCPM: rate × (eCPM ÷ 1000).
    const Decimal points = Decimal(1000000) * (Decimal::parse("0.5") / Decimal(1000));
    // 0.5 / 1000 is 0.0005 with scale 4, and multiplying by a whole number adds no scale, so 500
    // prints with four decimals.
    EXPECT_EQ(points.toString(), "500.0000");
    EXPECT_EQ(points.toInt64(), 500);
    EXPECT_EQ((Decimal(1) / Decimal(4)).toString(), "0.25");
    EXPECT_EQ((Decimal::parse("10.00") / Decimal(2)).toString(), "5.00");
    // Endless quotients stop at 28 decimals and the last digit is rounded, which is why 2 / 3 ends
    // in 7.
    EXPECT_EQ((Decimal(1) / Decimal(3)).toString(), "0.3333333333333333333333333333");
    EXPECT_EQ((Decimal(2) / Decimal(3)).toString(), "0.6666666666666666666666666667");
    EXPECT_EQ((Decimal(10) / Decimal(3)).toString(), "3.3333333333333333333333333333");
    EXPECT_EQ((Decimal(-7) / Decimal::parse("0.5")).toString(), "-14");
    // The product is half of the smallest step, 10^-28; the tie goes to the even neighbour, zero,
    // which keeps its 28 decimals.
    EXPECT_EQ((Decimal::parse("0.0000000000000000000000000001") * Decimal::parse("0.5")).toString(),
              "0.0000000000000000000000000000");
    // Sums and products whose kept digits reach the largest magnitude round like a parse.
    EXPECT_EQ((Decimal::parse("7922816251426433759354395033.5") + Decimal::parse("0.05")).toString(),
              "7922816251426433759354395034");
    // The exact product has two decimals, ...5033.50, which needs 30 digits; dropping the final
    // zero makes it fit without loss.
    EXPECT_EQ((Decimal::parse("7922816251426433759354395033.5") * Decimal::parse("1.0")).toString(),
              "7922816251426433759354395033.5");
}

// Half of the largest value is ...75167.5, which needs one decimal too many; the tie rounds to the
// even ...75168. Doubling it leaves no decimals to give up, so that throws.
TEST(DecimalTest, OverflowAndDivisionByZeroRaise) {
    EXPECT_THROW(Decimal::maxValue() + Decimal(1), std::overflow_error);
    EXPECT_THROW(Decimal::maxValue() * Decimal(2), std::overflow_error);
    EXPECT_THROW(Decimal(1) / Decimal(0), std::domain_error);
    EXPECT_THROW(Decimal::parse("1e20").toInt64(), std::overflow_error);
    // A product that only loses decimals rounds instead.
    EXPECT_EQ((Decimal::maxValue() * Decimal::parse("0.5")).toString(), "39614081257132168796771975168");
}

TEST(DecimalTest, ConvertsToAndFromOtherNumbers) {
    EXPECT_EQ(Decimal::parse("-2.7").truncate().toString(), "-2");
    EXPECT_EQ(Decimal::parse("-2.7").toInt64(), -2);
    // The magnitude 2^63 has no positive int64 counterpart, so negating after a range check on the
    // positive value would fail here.
    EXPECT_EQ(Decimal(INT64_MIN).toInt64(), INT64_MIN);
    EXPECT_EQ(Decimal(UINT64_MAX).toString(), "18446744073709551615");
    EXPECT_EQ(Decimal(7LL).toString(), "7");
    EXPECT_EQ(Decimal(static_cast<unsigned short>(65535)).toString(), "65535");
    EXPECT_EQ(Decimal(-1).toString(), "-1");
    EXPECT_EQ(Decimal::fromDouble(0.4).toString(), "0.4");
    // The double sum is really 0.30000000000000004, so fromDouble must round to fewer significant
    // digits than a double can show.
    EXPECT_EQ(Decimal::fromDouble(0.1 + 0.2).toString(), "0.3");
    EXPECT_EQ(Decimal::fromDouble(1e6).toString(), "1000000");
    EXPECT_THROW(Decimal::fromDouble(1e300), std::overflow_error);
    EXPECT_DOUBLE_EQ(Decimal::parse("0.0005").toDouble(), 0.0005);
}

} // namespace
