#include "reading.h"

#include <map>
#include <random>
#include <sstream>

namespace {

const Program quenvar{"quenvar", "quenvar.inp", "quenvar.out", Program::count_and_values, true,
                      file("7\n5 3 5 0 3 5 9\n"), "3 2\n5 3\n",
                      file("2\n\n6\n\n  \x1B" "7\n"), "quenvar:quenvar.inp:5: value 2 of 2 is not an integer: \"\\x1B7\"\n"};

// the top of the values quenvar counts, from its source (tests/CMakeLists.txt)
constexpr int max_value = SOURCE_MAX_VALUE;
const std::string outside = ", outside 0.." + std::to_string(max_value);

// Many values from a small range, written with every spelling that formatted
// extraction accepts: all six white-space characters in runs, signs and
// leading zeros.
std::string mixed_input() {
    std::mt19937 rng(20261220);
    const std::string space = " \t\n\v\f\r";
    std::string s = "20000";
    for (int i = 0; i < 20000; i++) {
        for (int k = 1 + rng() % 3; k > 0; k--) s += space[rng() % space.size()];
        int r = rng() % 8;
        if (r == 0) s += '+';
        if (r == 1) s += "-";  // only before a zero, the one negative spelling of a valid value
        std::string zeros(r == 1 || r == 2 ? rng() % 4 : 0, '0');
        s += zeros + (r == 1 ? "0" : std::to_string(rng() % 3000));
    }
    return s;
}

// What the program must write for it: the numbers read back by formatted
// extraction and counted in a map.
std::string expected_for(const std::string& text) {
    std::istringstream in(text);
    int n, x;
    in >> n;
    std::map<int, int> count;
    for (int i = 0; i < n && in >> x; i++) count[x]++;
    std::ostringstream out;
    for (auto [v, c] : count)
        if (c > 1) out << v << ' ' << c << '\n';
    return out.str().empty() ? "0" : out.str();
}

// Numbers of one to nine digits, and of twelve and fourteen with leading
// zeros, each after each kind of white space, so that numbers end at every
// place of an eight-character window.
std::string digits_input() {
    const std::vector<std::string> numbers = {"7", "42", "305", "1000", "99999", "123456", "7654321", "12345678",
                                              "99999999", "100000000", "000000000007", "00000012345678"};
    const std::string space = " \t\n\v\f\r";
    std::string s = std::to_string(numbers.size() * space.size() * 2);
    for (char c : space)
        for (int twice = 0; twice < 2; twice++)
            for (const std::string& x : numbers) s += c + x;
    return s;
}

// many values from a small range: more than enough for the table to be offered huge pages
std::string many_input() {
    std::mt19937 rng(7);
    std::string s = "150000\n";
    for (int i = 0; i < 150000; i++) s += std::to_string(rng() % 200000 * 500) + (i % 10 == 9 ? "\n" : " ");
    return s;
}

// In each of 16 groups of 16 counters, those that the output scan passes
// over at once, a value seen twice at the group's place of the same number
// (0 in the first group, 1 in the second, ...) and a value seen once beside
// it; then, past them, a value seen twice in a group cut short by the end
// of the scan.
std::string groups_input() {
    std::vector<long long> v;
    for (int place = 0; place < 16; place++)
        v.insert(v.end(), {16 * place + place, 16 * place + (place + 1) % 16, 16 * place + place});
    v.insert(v.end(), {16 * 16 + 3, 16 * 16 + 3});
    return std::to_string(v.size()) + "\n" + lines(v);
}

const std::string mixed = mixed_input(), digits = digits_input(), many = many_input(), groups = groups_input();
const std::string top = std::to_string(max_value), past_top = std::to_string(max_value + 1LL);

// quenvar's answer for the count and values of a reading case: each value
// read twice or more, with its count, or the lone 0; none where a value has
// no counter
std::optional<std::string> repeats(const std::vector<long long>& numbers) {
    std::map<long long, int> count;
    for (std::size_t i = 1; i < numbers.size(); i++) {
        if (numbers[i] < 0 || numbers[i] > max_value) return std::nullopt;
        count[numbers[i]]++;
    }
    std::string out;
    for (auto [v, c] : count)
        if (c > 1) out += std::to_string(v) + " " + std::to_string(c) + "\n";
    return out.empty() ? "0" : out;
}

const std::vector<Row> rows = {
    {"first_example", file("7\n5 3 5 0 3 5 9\n"), 0, "3 2\n5 3\n", ""},
    before({"first_example_in_a_fresh_folder", file("7\n5 3 5 0 3 5 9\n"), 0, "3 2\n5 3\n", ""}, Before::nothing),
    {"no_repeat_gives_lone_zero", file("4\n8 1 0 6\n"), 0, "0", ""},
    {"all_zeros", file("3\n0 0 0\n"), 0, "0 3\n", ""},
    {"count_of_zero", file("0\n"), 0, "0", ""},
    {"negative_count", file("-4\n1 1\n"), 0, "0", ""},
    {"single_zero", file("1\n0\n"), 0, "0", ""},
    {"zero_comes_first", file("4\n7 0 7 0\n"), 0, "0 2\n7 2\n", ""},
    {"top_of_the_table_comes_last", file("5\n" + top + " 3 " + top + " 3 50\n"), 0, "3 2\n" + top + " 2\n", ""},
    {"one_value_many_times", file("5\n42 42 42 42 42"), 0, "42 5\n", ""},
    {"order_of_input_a", file("6\n9 2 9 2 1 2\n"), 0, "2 3\n9 2\n", ""},
    {"order_of_input_b", file("6\n1 2 2 9 2 9\n"), 0, "2 3\n9 2\n", ""},
    {"read_as_formatted_extraction_reads", file(mixed), 0, expected_for(mixed), ""},
    {"every_length_of_number", file(digits), 0, expected_for(digits), ""},
    {"many_values", file(many), 0, expected_for(many), ""},
    {"repeats_at_every_place_of_a_group_of_counters", file(groups), 0, expected_for(groups), ""},

    // a value the table has no counter for, shown as the number it reads as
    {"value_negative", file("7\n5 3 -5 0 3 5 9\n"), 1, "", at(quenvar, 2, "value 3 of 7 is -5" + outside)},
    {"value_minus_one", file("2\n1 -1\n"), 1, "", at(quenvar, 2, "value 2 of 2 is -1" + outside)},
    {"value_written_with_zeros", file("2\n1 -0005\n"), 1, "", at(quenvar, 2, "value 2 of 2 is -5" + outside)},
    {"value_past_the_table", file("2\n" + past_top + " 1\n"), 1, "", at(quenvar, 2, "value 1 of 2 is " + past_top + outside)},
    {"value_largest_integer", file("1\n2147483647\n"), 1, "", at(quenvar, 2, "value 1 of 1 is 2147483647" + outside)},
    {"value_smallest_integer", file("1\n-2147483648\n"), 1, "", at(quenvar, 2, "value 1 of 1 is -2147483648" + outside)},
    {"line_of_a_value_outside_the_table", file("3\r\n6\r28\r\n\r\n-1\r\n"), 1, "",
     at(quenvar, 4, "value 3 of 3 is -1" + outside)},

    // the table takes a counter for each value, 4 bytes each, and a count of 0 or less takes none
    memory_mb({"memory_runs_out", file("7\n5 3 5 0 3 5 9\n"), 1, "",
               err(quenvar, "no memory for the count table (" + std::to_string((max_value + 1LL) * 4 / 1000000) + " MB)")},
              64),
    memory_mb({"count_of_zero_under_300_mib", file("0\n"), 0, "0", ""}, 300),
    memory_mb({"negative_count_under_300_mib", file("-4\n1 1\n"), 0, "0", ""}, 300),
    // with every block it takes filled, a table would be 390625 KiB in use
    peak_memory_mb({"count_of_zero_uses_no_table", file("0\n"), 0, "0", ""}, 64),
    peak_memory_mb({"negative_count_uses_no_table", file("-4\n1 1\n"), 0, "0", ""}, 64),

    before({"output_disk_is_full_for_lone_zero", file("1\n5\n"), 1, "",
            err_out(quenvar, "cannot be written: No space left on device")}, Before::full),
    // the lone 0 reaches the file when it is closed (the input closes first)
    close_fails({"output_close_fails_for_lone_zero", file("1\n5\n"), 1, "",
                 err_out(quenvar, "cannot be written: Input/output error")}, 2, EIO),

    // with standard error closed, no message lands in quenvar.out, however the run fails
    closing(memory_mb({"memory_runs_out_fds_2_closed", file("1\n5\n"), 1, "", ""}, 64), {2}),
};

INSTANTIATE_TEST_SUITE_P(quenvar, Run,
                         testing::ValuesIn(with(quenvar, {rows, file_rows(quenvar),
                                                          reading_rows(quenvar, first_number_cases(), repeats),
                                                          reading_rows(quenvar, later_number_cases(), repeats)})),
                         case_name);

}  // namespace
