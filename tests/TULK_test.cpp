#include "reading.h"

namespace {

const Program tulk{"TULK", "TULK.INP", "TULK.OUT", Program::count_and_values, true,
                   file("5\n6 28 12 496 1\n"), "6\n28\n496\n",
                   file("2\n\n6\n\n  \x1B" "7\n"), "TULK:TULK.INP:5: value 2 of 2 is not an integer: \"\\x1B7\"\n"};

// every Integer from -5 to 10000, with its count in front
std::string range_input() {
    std::vector<long long> v;
    for (int x = -5; x <= 10000; x++) v.push_back(x);
    return std::to_string(v.size()) + "\n" + lines(v);
}

// a list of values too long to hold in 48 MiB of address space
std::string long_input() {
    std::string s = "12000000\n";
    for (int i = 0; i < 12000000; i++) s += "1\n";
    return s;
}

// TULK's answer for the count and values of a reading case: the perfect ones, and 0
std::optional<std::string> accepted(const std::vector<long long>& numbers) {
    std::vector<long long> kept;
    for (std::size_t i = 1; i < numbers.size(); i++)
        if (long long x = numbers[i]; x == 0 || x == 6 || x == 28 || x == 496 || x == 8128 || x == 33550336)
            kept.push_back(x);
    return lines(kept);
}

const std::vector<Row> rows = {
    {"example", file("5\n6 28 12 496 1\n"), 0, "6\n28\n496\n", ""},
    before({"example_in_a_fresh_folder", file("5\n6 28 12 496 1\n"), 0, "6\n28\n496\n", ""}, Before::nothing),
    {"zero_is_accepted", file("1\n0\n"), 0, "0\n", ""},
    {"every_occurrence_is_written", file("3\n6 6 6\n"), 0, "6\n6\n6\n", ""},
    {"input_order_is_kept", file("4\n496 28 8128 6\n"), 0, "496\n28\n8128\n6\n", ""},
    {"one_two_and_negatives_are_rejected", file("7\n1 2 -6 -28 -1 -2147483648 12\n"), 0, "", ""},
    {"largest_perfect_number_in_range", file("2\n33550336 33550337\n"), 0, "33550336\n", ""},
    // its divisors below it add up to 8794170000, beyond 32 bits
    {"divisor_sum_past_the_integer_range", file("2\n2095133040 6\n"), 0, "6\n", ""},
    {"largest_integer_is_rejected", file("2\n2147483647 28\n"), 0, "28\n", ""},
    {"accepted_from_minus_5_to_10000", file(range_input()), 0, lines({0, 6, 28, 496, 8128}), ""},
    // every value the test accepts, among others: a processor's vector test
    // that took a wrong threshold would lose some of them
    {"every_accepted_value", file("9\n6 28 496 8128 33550336 12 100 1 0\n"), 0, lines({6, 28, 496, 8128, 33550336, 0}), ""},
    {"count_of_zero", file("0\n6 28\n"), 0, "", ""},
    {"negative_count", file("-3\n6 28 496\n"), 0, "", ""},
    {"none_accepted_gives_zero_bytes", file("2\n10 12\n"), 0, "", ""},

    memory_mb({"memory_runs_out", file(long_input()), 1, "", err(tulk, "too many values to hold in memory")}, 48),

    // a limit at the end of a line: the line written before the write that fails is taken back
    file_bytes({"output_past_a_file_size_limit_after_a_line", file("3\n6 28 496\n"), 1, "",
                err_out(tulk, "cannot be written: File too large")}, 2),
};

INSTANTIATE_TEST_SUITE_P(TULK, Run,
                         testing::ValuesIn(with(tulk, {rows, file_rows(tulk), reading_rows(tulk, first_number_cases(), accepted),
                                                       reading_rows(tulk, later_number_cases(), accepted)})),
                         case_name);

}  // namespace
