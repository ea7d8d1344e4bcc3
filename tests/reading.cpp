#include "reading.h"

#include <algorithm>
#include <stdexcept>

namespace {

const std::string range = "is outside the 32-bit range";
const std::string eio = "cannot be read: Input/output error";

std::string not_integer(const std::string& shown) { return "is not an integer: \"" + shown + "\""; }

// Tokens that are not integers, each with how a message shows it: a
// number ends at white space or at the end of the file. Some are tried at
// the very end of the file too.
struct Token {
    std::string name, bytes, shown;
    bool also_at_the_end = false;
};
const bool at_the_end = true;
std::string bytes(std::size_t n, char c) { return std::string(n, c); }
// how a message shows a token that runs on past the bytes it shows, all c
std::string runs_on(char c) { return bytes(shown_bytes, c) + "..."; }
const std::vector<Token> tokens = {
    {"letter_after", "28x", "28x"},
    {"letter_inside", "2a8", "2a8"},
    {"letters", "seven", "seven"},
    {"exponent", "1e9", "1e9", at_the_end},
    {"hex", "0x1F", "0x1F"},
    {"x_inside", "9x7", "9x7"},
    {"minus_inside", "6-5", "6-5"},
    {"minus_after", "5-", "5-"},
    {"decimal_point", "1.5", "1.5"},
    {"decimal_zero", "2.0", "2.0"},
    {"sign_after_sign", "+-6", "+-6"},
    {"lone_minus", "-", "-", at_the_end},
    {"lone_plus", "+", "+", at_the_end},
    {"digits_past_32_bits_then_a_letter", "99999999999x", "99999999999x"},
    // bytes that are not white space
    {"zero_byte", std::string("12\0", 3), "12\\x00", at_the_end},
    {"control_byte", "28\x01", "28\\x01", at_the_end},
    {"shift_out_byte", "28\x0E", "28\\x0E"},  // just past \t to \r, the white space
    {"escape_byte", "\x1B" "7", "\\x1B7"},
    // every byte outside ! to ~, and " and \, as \xHH, so that the text reads back to its bytes
    {"bytes_outside_the_printable", "\x01\"\\\x7F\xFF~!", "\\x01\\x22\\x5C\\x7F\\xFF~!"},
    {"quotes_and_a_backslash", "\"\\x41\"", "\\x22\\x5Cx41\\x22"},
    // at most shown_bytes bytes are shown, and ... where the token runs on
    {"as_many_bytes_as_are_shown", bytes(shown_bytes, 'y'), bytes(shown_bytes, 'y')},
    {"one_byte_more_than_are_shown", bytes(shown_bytes + 1, 'y'), runs_on('y')},
    {"ten_bytes_more_than_are_shown", bytes(shown_bytes + 10, 'q'), runs_on('q'), at_the_end},
    {"many_digits_then_a_letter", bytes(shown_bytes + 5, '9') + "x", runs_on('9')},
    // eight digits, as many as are taken at once, and nine, then a byte
    // that is not white space
    {"eight_digits_then_a_letter", "12345678x", "12345678x"},
    {"nine_digits_then_a_letter", "123456789x", "123456789x", at_the_end},
};

// The bytes just below and above the digits, and bytes with the top bit
// set (the lowest, 9's byte with it, the highest), each after 0, 3 and 7
// digits, so that the eight-byte read meets it as its first, a middle or
// its last byte. That read tells '/' and the bytes from 0xB0 up from a
// digit by subtracting '0' from each byte, and ':' and the bytes up to
// 0xB9 by adding 0x46.
std::vector<Token> beside_the_digits() {
    const std::vector<std::pair<std::string, char>> neighbours = {
        {"slash", '/'}, {"colon", ':'}, {"byte_80", '\x80'}, {"byte_B9", '\xB9'}, {"byte_FF", '\xFF'}};
    std::vector<Token> t;
    for (const auto& [name, b] : neighbours)
        for (int digits : {0, 3, 7}) {
            const std::string before = std::string("1234567").substr(0, digits);
            const std::string shown = b == '/' || b == ':' ? std::string(1, b) : "\\x" + name.substr(5);
            t.push_back({name + "_after_" + std::to_string(digits) + "_digits", before + b, before + shown, b == ':'});
        }
    return t;
}

// All of them: the tables' tokens and those beside the digits.
const std::vector<Token> every_token = [] {
    std::vector<Token> t = tokens, more = beside_the_digits();
    t.insert(t.end(), more.begin(), more.end());
    return t;
}();

// For each length from 1 to 10 digits, three numbers to which a misread
// gives velmo another answer: the largest prime of that length (of 10, the
// largest Integer), whose high digits a misread digit or sum turns into a
// composite; 10...01, composite from 1001 on, which a lost digit turns into
// 1 or 0; and 10...0, which a lost first digit turns into 0 (velmo says YES
// to 0 and 1). Numbers of up to eight digits are read at once, longer ones
// not.
struct Length {
    std::string prime, power_of_ten_plus_one, power_of_ten;
};
const std::vector<Length> lengths = {
    {"7", "2", "1"},
    {"97", "11", "10"},
    {"997", "101", "100"},
    {"9973", "1001", "1000"},
    {"99991", "10001", "10000"},
    {"999983", "100001", "100000"},
    {"9999991", "1000001", "1000000"},
    {"99999989", "10000001", "10000000"},
    {"999999937", "100000001", "100000000"},
    {"2147483647", "1000000001", "1000000000"},
};
// and for each length a value that TULK accepts, made up to it with
// leading zeros (beyond 8 digits 8128, whose divisor test costs far less
// than 33550336's)
const std::vector<std::string> perfect_of_each_length = {
    "6", "28", "496", "8128", "08128", "008128", "0008128", "33550336", "000008128", "0000008128"};

// Inputs whose last number or token ends at the end of the file, where
// every second read is interrupted (from the first or the second on),
// without end: each is tried again, and the end of the file still ends the
// run. For TULK and quenvar the first number is a count with no values.
const std::vector<Reading> ending_the_file = {
    {"empty_file", file(""), {}, "is missing", 1},
    {"number_at_the_end", file("1009"), {1009}, "is missing", 1},
    {"lone_sign_at_the_end", file("+"), {}, not_integer("+"), 1},
    {"number_after_two_reads_of_blanks", file(bytes(9000, ' ') + "1009"), {1009}, "is missing", 1},
};

Row interrupted_first(Row r) { return interrupted(std::move(r), 1); }
Row interrupted_second(Row r) { return interrupted(std::move(r), 2); }

}  // namespace

const std::vector<Reading>& first_number_cases() {
    static const std::vector<Reading> cases = [] {
        std::vector<Reading> c = {
            // white space, and the line a message names (the README's rule)
            {"empty_input", file(""), {}, "is missing", 1},
            {"blank_input", file(" \r\n\t\n"), {}, "is missing", 2},
            {"blank_input_ending_in_blanks", file("\r\n \t"), {}, "is missing", 2},
            {"blank_input_of_one_line", file(" \r\n"), {}, "is missing", 1},
            {"missing_at_the_last_line", file("\n\n \n"), {}, "is missing", 3},
            {"line_counts_lf_and_crlf_once", file("\r\n\n\r seven\n"), {}, not_integer("seven"), 3},
            {"crlf_tabs_and_signs", file("\r\n 4\r\n+6\t-0\v\f+0028\r\n496"), {4, 6, 0, 28, 496}},
            {"every_white_space_and_a_sign", file("\r\n\t\v\f +0004\r\n6 6 28 28"), {4, 6, 6, 28, 28}},
            {"leading_zeros", file("0000000000000000000000000002\n0000000000000000000000000028 +28\n"), {2, 28, 28}},
            // the 32-bit range
            {"smallest_integer", file("-2147483648\n6\n"), {-2147483648LL}},
            {"above_32_bits", file("2147483648\n6\n"), {}, range, 1},
            {"below_32_bits", file("-2147483649"), {}, range, 1},
            {"ten_digits_of_the_range_then_more", file("-21474836480\n"), {}, range, 1},
            {"two_to_the_32", file("4294967296\n1 1\n"), {}, range, 1},
            {"past_64_bits", file("99999999999999999999999\n"), {}, range, 1},
            {"thirty_digits", file("123456789012345678901234567890\n"), {}, range, 1},
            // the UTF-8 byte-order mark, skipped at the very start of the file alone
            {"byte_order_mark", file(bom + "4\r\n6 28 6 28\r\n"), {4, 6, 28, 6, 28}},
            {"byte_order_mark_then_white_space", file(bom + "\r\n 4\n6 6 28 28"), {4, 6, 6, 28, 28}},
            {"byte_order_mark_alone", file(bom), {}, "is missing", 1},
            {"byte_order_mark_not_at_the_start", file(" " + bom + "7"), {}, not_integer("\\xEF\\xBB\\xBF7"), 1},
            {"part_of_a_byte_order_mark", file("\xEF\xBB" "5\n"), {}, not_integer("\\xEF\\xBB5"), 1},
            {"part_of_a_byte_order_mark_then_a_blank", file("\xEF\xBB 7"), {}, not_integer("\\xEF\\xBB"), 1},
            // A FIFO: its line is still found, and the run ends at once, the
            // byte after the last number needed being the one more read. Its
            // writer may send the mark in pieces, each a block of its own.
            {"fifo", fifo("4\n6 28 6 28\n"), {4, 6, 28, 6, 28}},
            {"fifo_with_bad_input", fifo("\n\n  \x1B" "7\n"), {}, not_integer("\\x1B7"), 3},
            {"fifo_held_open", held_fifo("4\n6 28 6 28 "), {4, 6, 28, 6, 28}},
            {"fifo_held_open_with_bad_input", held_fifo("\n9x7 "), {}, not_integer("9x7"), 2},
            // fewer than three bytes, which start no byte-order mark: nothing more is waited for
            {"fifo_held_open_with_two_bytes", held_fifo("0\n"), {0}},
            // a token that is not an integer is known after shown_bytes + 1
            // bytes, however many digits follow
            {"fifo_held_open_with_a_bad_token_one_byte_longer_than_shown", held_fifo("x" + bytes(shown_bytes, '5')), {},
             not_integer("x" + bytes(shown_bytes - 1, '5') + "..."), 1},
            {"fifo_byte_order_mark_in_pieces", fifo_in_pieces({"\xEF", "\xBB\xBF" "3 6 6 6\n"}), {3, 6, 6, 6}},
            {"fifo_byte_order_mark_in_two_pieces_and_one", fifo_in_pieces({"\xEF\xBB", "\xBF" "3 0 0 0\n"}), {3, 0, 0, 0}},
            {"fifo_part_of_a_byte_order_mark_in_pieces", fifo_in_pieces({"\xEF", "\xBB", "5\n"}), {},
             not_integer("\\xEF\\xBB5"), 1},
            // A read that a signal interrupts is tried again; one that fails
            // is reported as such, with the system's reason, even where the
            // token read so far is not an integer or part of the mark.
            {"interrupted_first_read", file("4\n6 28 6 28\n"), {4, 6, 28, 6, 28}, "", 0, interrupted_first},
            {"interrupted_read_of_an_empty_file", file(""), {}, "is missing", 1, interrupted_first},
            {"first_read_fails", file("4\n6 28 6 28\n"), {}, eio, 0, [](Row r) { return read_fails(r, 1, EIO); }},
            {"first_read_fails_with_errno_1", file("4\n6 28 6 28\n"), {}, "cannot be read: Operation not permitted", 0,
             [](Row r) { return read_fails(r, 1, EPERM); }},
            {"read_fails_after_a_bad_token", file("1x"), {}, eio, 0, [](Row r) { return read_fails(r, 2, EIO); }},
            {"read_fails_after_part_of_a_byte_order_mark", held_fifo("\xEF"), {}, eio, 0,
             [](Row r) { return read_fails(r, 2, EIO); }},
            // Reads that give the first bytes of the file and then fail, as
            // on a bad sector: every byte that came is used, and only a
            // number that needs more than came cannot be read.
            {"read_fails_after_the_numbers_needed", file("1 6\n junk"), {1, 6}, "", 0,
             [](Row r) { return read_fails_after(r, 4, EIO); }},
            {"read_fails_after_more_than_one_read_gives", file("2\n" + bytes(10000, ' ') + "6 28 junk"), {2, 6, 28}, "", 0,
             [](Row r) { return read_fails_after(r, 10007, EIO); }},
            {"read_fails_inside_the_first_number", file("12 6\n"), {}, eio, 0,
             [](Row r) { return read_fails_after(r, 1, EIO); }},
            {"read_fails_right_after_the_first_number", file("12 6\n"), {}, eio, 0,
             [](Row r) { return read_fails_after(r, 2, EIO); }},
        };
        // A read that a signal interrupts inside a number, in a later block
        // than the first, where the stream's first read ends: libc++ reads
        // a file 4096 bytes at a time, libstdc++ 8191.
        for (std::size_t first_read : {4096, 8191})
            c.push_back({"interrupted_read_inside_a_number_after_" + std::to_string(first_read) + "_bytes",
                         file(bytes(first_read - 2, ' ') + "1009"), {1009}, "is missing", 1, interrupted_second});
        for (int first : {1, 2})
            for (const Reading& r : ending_the_file) {
                Reading every = r;
                every.name += "_every_second_read_interrupted_from_read_" + std::to_string(first);
                every.with = [first](Row row) { return interrupted_every_second(row, first); };
                c.push_back(every);
            }
        // Numbers of every length: a misread one changes velmo's answer, and
        // TULK's and quenvar's message, which gives their count.
        for (const Length& l : lengths) {
            const std::string digits = std::to_string(l.prime.size()) + "_digits";
            c.push_back({"largest_prime_of_" + digits, file(l.prime + "\n"), {std::stoll(l.prime)}, "is missing", 1});
            c.push_back({"power_of_ten_plus_one_of_" + digits, file(l.power_of_ten_plus_one + "\n"),
                         {std::stoll(l.power_of_ten_plus_one)}, "is missing", 1});
            c.push_back({"byte_order_mark_before_" + digits, file(bom + l.power_of_ten + "\n"),
                         {std::stoll(l.power_of_ten)}, "is missing", 1});
        }
        // a FIFO's writer sends a number in two pieces, each a block of its
        // own, split at every place: the second, shorter or longer, ends it
        const std::string largest = "2147483647";
        for (std::size_t at = 1; at < largest.size(); at++)
            c.push_back({"fifo_number_in_pieces_of_" + std::to_string(at) + "_and_" +
                             std::to_string(largest.size() - at),
                         fifo_in_pieces({largest.substr(0, at), largest.substr(at)}), {2147483647}, "is missing", 1});
        for (const Token& t : every_token) {
            c.push_back({t.name, file(t.bytes + "\n6 28\n"), {}, not_integer(t.shown), 1});
            if (t.also_at_the_end)
                c.push_back({t.name + "_as_the_whole_file", file(t.bytes), {}, not_integer(t.shown), 1});
        }
        return c;
    }();
    return cases;
}

const std::vector<Reading>& later_number_cases() {
    static const std::vector<Reading> cases = [] {
        std::vector<Reading> c = {
            // the byte after the last value needed is looked at, and nothing more
            {"values_past_the_count_are_not_read", file("2\n28 28 28x -1 garbage\n"), {2, 28, 28}},
            {"value_missing", file("5\n6 28 496\n"), {5, 6, 28, 496}, "is missing", 2},
            {"huge_count_with_three_values", file("2000000000\n6 28 496\n"), {2000000000, 6, 28, 496}, "is missing", 2},
            {"value_missing_at_the_last_line", file("5\n1 2\n\n"), {5, 1, 2}, "is missing", 3},
            {"value_missing_at_the_last_crlf_line", file("5\r\n1 2\r\n\r\n"), {5, 1, 2}, "is missing", 3},
            {"value_missing_with_no_line_end_at_the_end", file("5\n1 2"), {5, 1, 2}, "is missing", 2},
            {"value_line_counts_lf_and_crlf_once", file("3\r\n6\r28\r\n\r\nx\r\n"), {3, 6, 28}, not_integer("x"), 4},
            {"value_not_an_integer", file("5\n6 28 496 x 1\n"), {5, 6, 28, 496}, not_integer("x"), 2},
            {"glued_first_value", file("2\n6x 28\n"), {2}, not_integer("6x"), 2},
            {"glued_last_value", file("2\n6 28x\n"), {2, 6}, not_integer("28x"), 2},
            {"value_above_32_bits", file("2\n6 2147483648\n"), {2, 6}, range, 2},
            {"value_below_32_bits", file("2\n6 -2147483649\n"), {2, 6}, range, 2},
            {"value_with_a_sign_past_32_bits", file("1\n-99999999999\n"), {1}, range, 2},
            {"value_with_a_byte_order_mark", file("2\n6 " + bom + "28\n"), {2, 6}, not_integer("\\xEF\\xBB\\xBF28"), 2},
            {"value_from_a_fifo_with_bad_input", fifo("2\n\n6\n\n  \x1B" "7\n"), {2, 6}, not_integer("\\x1B7"), 5},
            {"value_from_a_fifo_held_open_with_bad_input", held_fifo("2\n6 x \n"), {2, 6}, not_integer("x"), 2},
            // a FIFO written in pieces: each piece is a block of its own
            {"fifo_token_after_a_number_across_pieces", fifo_in_pieces({"2", " 6", "x 9\n"}), {2}, not_integer("6x"), 1},
            {"interrupted_read_at_the_end", file("2\n6 28"), {2, 6, 28}, "", 0, interrupted_second},
            // in a later block than the first, whichever C++ library reads
            {"interrupted_read_between_values_in_a_later_block", file("2\n" + bytes(9000, ' ') + "6 28\n"),
             {2, 6, 28}, "", 0, interrupted_second},
            {"read_fails_inside_a_value", file("2\n6 28"), {2, 6}, eio, 0,
             [](Row r) { return read_fails_after(r, 5, EIO); }},
            {"read_fails_inside_a_bad_token", file("2\n6 2x8"), {2, 6}, eio, 0,
             [](Row r) { return read_fails_after(r, 6, EIO); }},
            // 28 across the first block's edge
            {"read_fails_after_the_first_block", file("1\n" + bytes(block - 3, ' ') + "28"), {1}, eio, 0,
             [](Row r) { return read_fails(r, 2, EIO); }},

            // Numbers at the edges of the read blocks. A token is
            // shown whole, and alone, not glued to the numbers before it that
            // ran across block edges too.
            {"number_across_a_block_edge", file(at_block_end("3", ' ', 1, "8128 8128 7")), {3, 8128, 8128, 7}},
            {"sign_at_a_block_end", file(at_block_end("2", ' ', 1, "+28 28")), {2, 28, 28}},
            {"read_fails_after_a_sign_at_a_block_end", file(at_block_end("1", ' ', 1, "+28")), {1}, eio, 0,
             [](Row r) { return read_fails(r, 2, EIO); }},
            {"number_ends_at_a_block_end", file(at_block_end("2", ' ', 1, "6") + " 6"), {2, 6, 6}},
            {"glued_across_a_block_end", file(at_block_end("2", '\n', 3, "1234567x 6")), {2}, not_integer("1234567x"),
             line_at_block_end("2", 3)},
            {"eight_digits_glued_across_a_block_end", file(at_block_end("2", '\n', 3, "12345678x 1")), {2},
             not_integer("12345678x"), line_at_block_end("2", 3)},
            {"glued_sign_across_a_block_end", file(at_block_end("2", '\n', 1, "+x 1")), {2}, not_integer("+x"),
             line_at_block_end("2", 1)},
            {"long_token_across_a_block_end", file(at_block_end("1", '\n', 5, bytes(shown_bytes + 10, '7') + "x")), {1},
             not_integer(runs_on('7')), line_at_block_end("1", 5)},
            {"token_after_a_number_across_a_block_edge", file(across_block_edges("2", {"12", "6x"})), {2, 12},
             not_integer("6x"), 1},
            {"token_after_numbers_across_two_block_edges", file(across_block_edges("3", {"12", "13", "6x"})),
             {3, 12, 13}, not_integer("6x"), 1},
            // the text's line, and the one its first line end starts
            {"missing_after_a_block_of_line_ends", file(at_block_end("3", '\n', 0, "1 1\n\n")), {3, 1, 1}, "is missing",
             line_at_block_end("3", 0) + 1},
        };
        for (int first : {1, 2})
            c.push_back({"values_at_the_end_every_second_read_interrupted_from_read_" + std::to_string(first),
                         file("2\n6 28"), {2, 6, 28}, "", 0,
                         [first](Row r) { return interrupted_every_second(r, first); }});
        // a value of every length, read twice
        for (const std::string& v : perfect_of_each_length)
            c.push_back({"perfect_number_of_" + std::to_string(v.size()) + "_digits", file("2\n" + v + " " + v + "\n"),
                         {2, std::stoll(v), std::stoll(v)}});
        for (const Token& t : every_token) {
            c.push_back({t.name + "_after_a_number", file("3\n6 " + t.bytes + " 28\n"), {3, 6}, not_integer(t.shown), 2});
            if (t.also_at_the_end)
                c.push_back({t.name + "_at_the_end", file("2\n6 " + t.bytes), {2, 6}, not_integer(t.shown), 2});
        }
        return c;
    }();
    return cases;
}

std::vector<Row> reading_rows(const Program& p, const std::vector<Reading>& cases, const Answer& answer) {
    std::vector<Row> rows;
    for (const Reading& c : cases) {
        Row r = c.with({c.name, c.in, 0, "", ""});
        r.reading = true;
        std::vector<long long> numbers = c.numbers;
        bool fails = !c.fault.empty();
        std::string number;  // what the message calls the number at fault
        if (p.reads == Program::one_number) {
            // its one number, whatever follows it
            if (!numbers.empty()) {
                numbers.resize(1);
                fails = false;
            }
            number = "the number ";
        } else {
            const long long n = numbers.empty() ? 0 : numbers[0], values = numbers.empty() ? 0 : numbers.size() - 1;
            if (!fails) {
                if (values < n) throw std::logic_error(c.name + " lists fewer values than its count");
                numbers.resize(1 + std::max(0LL, n));
            } else if (!numbers.empty() && values >= n) {
                throw std::logic_error(c.name + " has a fault past the values its count needs");
            }
            number = numbers.empty() ? "the count "
                                     : "value " + std::to_string(values + 1) + " of " + std::to_string(n) + " ";
        }
        std::optional<std::string> out = answer(numbers);
        if (!out) continue;
        if (fails) {
            r.status = 1;
            r.err = c.line ? at(p, c.line, number + c.fault) : err(p, number + c.fault);
        } else {
            r.out = *out;
        }
        rows.push_back(r);
    }
    return rows;
}
