// Reading cases: inputs that TULK, quenvar and velmo read by the same rules
// (the README's "Input files"), each with what a program makes of it, in
// tables that every reader runs, as a parser's tests have it. The first
// number of a file is TULK's and quenvar's count, and velmo's number.
#pragma once

#include "runner.h"

#include <functional>
#include <optional>

struct Reading {
    std::string name;
    Input in;
    // the numbers read well, in order, the first number first
    std::vector<long long> numbers;
    // what is wrong with the number after them, as the message says it
    // ("is missing", "is not an integer: \"28x\""), and the line that the
    // message names; line 0 for a message about the file alone
    std::string fault = "";
    long long line = 0;
    // what the row needs besides, such as a read that fails (runner.h)
    std::function<Row(Row)> with = [](Row r) { return r; };
};

// Cases about the first number of a file: for every program that reads numbers.
const std::vector<Reading>& first_number_cases();
// Cases about the numbers after it, and about the edges of the 64 KiB read
// blocks: for TULK and quenvar, whose reader is one text.
const std::vector<Reading>& later_number_cases();

// The rows of a program that reads numbers: its one number, or a count and
// that many values. answer gives its output for the numbers it reads, in
// order, the count first; or nothing where they are not the program's to
// take (a value outside quenvar's table), and then the case is left out,
// whether it passes or fails. A failing case is given the numbers read
// well before its fault.
using Answer = std::function<std::optional<std::string>(const std::vector<long long>& numbers)>;
std::vector<Row> reading_rows(const Program& p, const std::vector<Reading>& cases, const Answer& answer);
