"""The command-line pieces of the Python benchmarks: a parser that refuses a bad command line with
one line and status 2, and the types of their whole-number options."""

import argparse
import os


class Parser(argparse.ArgumentParser):
    """Refuses a command line with one line on standard error and status 2."""

    def error(self, message):
        self.exit(2, "%s: %s (see --help)\n" % (self.prog, message))


def whole_number(highest):
    """The type of an option that takes a whole number from 1 to `highest`, in digits only."""

    def convert(text):
        if not (text.isdigit() and 1 <= int(text) <= highest):
            raise argparse.ArgumentTypeError("expects a whole number from 1 to %d, not %r" % (highest, text))
        return int(text)

    return convert


def whole_numbers(highest):
    """The type of an option that takes whole numbers from 1 to `highest`, in digits only, separated
    by commas; gives them sorted, each once."""

    def convert(text):
        values = text.split(",")
        if not all(value.isdigit() and 1 <= int(value) <= highest for value in values):
            raise argparse.ArgumentTypeError("expects whole numbers from 1 to %d separated by commas, not %r"
                                             % (highest, text))
        return sorted(set(int(value) for value in values))

    return convert


def add_cases(parser, cases):
    """Adds the arguments that name the cases to run, of `cases`."""
    parser.add_argument("cases", nargs="*", metavar="CASE",
                        help="the cases to run, of: %s (default all)" % ", ".join(cases))


def chosen_cases(parser, named, cases):
    """The cases named, in the order of `cases`, or all of them when none is named; a name that is
    no case ends the command with the parser's error."""
    unknown = [case for case in named if case not in cases]
    if unknown:
        parser.error("no case %r (the cases: %s)" % (unknown[0], ", ".join(cases)))
    return [case for case in cases if case in named] or list(cases)


def directory(text):
    """The type of an option that names the directory of a built module (another tree's
    build/python): an existing directory, made absolute."""
    if not os.path.isdir(text):
        raise argparse.ArgumentTypeError("expects the directory of a built module, not %r" % text)
    return os.path.abspath(text)
