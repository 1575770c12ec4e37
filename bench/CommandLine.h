#pragma once

// The command line of the benchmark programs with a main of their own: options as "--name value"
// or "--name=value", numbers read in full and within bounds, the CPUs the process may use, and a
// refusal that is one line on standard error with status 2.

#include <sched.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace pvbench {

constexpr int usageStatus = 2;

/// The program's name as it was called, without its directory.
inline std::string ProgramName(const char* argv0)
{
    std::string const path = argv0 ? argv0 : "bench";
    std::string::size_type const slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

/// Ends the program on a refused command line: "<program>: <message> (see --help)", status 2.
[[noreturn]] inline void Refuse(const std::string& program, const std::string& message)
{
    std::fprintf(stderr, "%s: %s (see --help)\n", program.c_str(), message.c_str());
    std::exit(usageStatus);
}

/// The decimal number that `text` spells out in full (digits only), if it lies in [low, high].
inline std::optional<long long> ParseNumber(const std::string& text, long long low, long long high)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    errno = 0;
    char* end = nullptr;
    long long const value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < low || value > high)
        return std::nullopt;
    return value;
}

/// `text` split at each comma.
inline std::vector<std::string> SplitCommas(const std::string& text)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        std::string::size_type const comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            return parts;
        start = comma + 1;
    }
}

/// The CPUs of this process's affinity mask, ascending (empty if the mask cannot be read).
inline std::vector<int> AllowedCpus()
{
    std::vector<int> cpus;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &set))
            cpus.push_back(cpu);
    }
    return cpus;
}

inline std::string JoinCpus(const std::vector<int>& cpus)
{
    std::string text;
    for (int cpu : cpus)
        text += (text.empty() ? "" : ",") + std::to_string(cpu);
    return text;
}

/// Walks the arguments one option at a time: "--name value" or "--name=value".
class Arguments {
public:
    Arguments(int argc, char** argv) : program_(ProgramName(argc > 0 ? argv[0] : nullptr)), argc_(argc), argv_(argv) {}

    const std::string& program() const { return program_; }

    /// Moves to the next argument; false once they are all read.
    bool next()
    {
        if (++index_ >= argc_)
            return false;
        std::string const argument = argv_[index_];
        std::string::size_type const equals = argument.find('=');
        if (argument.compare(0, 2, "--") == 0 && equals != std::string::npos) {
            name_ = argument.substr(0, equals);
            inlineValue_ = argument.substr(equals + 1);
        } else {
            name_ = argument;
            inlineValue_.reset();
        }
        return true;
    }

    /// The current argument (its name only, for "--name=value").
    const std::string& name() const { return name_; }

    /// The current option's value; refuses the command line when it has none.
    std::string value()
    {
        if (inlineValue_)
            return *inlineValue_;
        if (index_ + 1 >= argc_)
            Refuse(program_, name_ + " expects a value");
        return argv_[++index_];
    }

    /// The current option's value as a number in [low, high]; refuses anything else.
    long long number(long long low, long long high)
    {
        std::string const text = value();
        std::optional<long long> const parsed = ParseNumber(text, low, high);
        if (!parsed)
            Refuse(program_, name_ + " expects a whole number from " + std::to_string(low) + " to " +
                                 std::to_string(high) + ", not \"" + text + "\"");
        return *parsed;
    }

    /// Refuses the current argument as unknown.
    [[noreturn]] void unknown() const { Refuse(program_, "unknown option \"" + std::string(argv_[index_]) + "\""); }

private:
    std::string program_;
    int argc_;
    char** argv_;
    int index_ = 0;
    std::string name_;
    std::optional<std::string> inlineValue_;
};

} // namespace pvbench
