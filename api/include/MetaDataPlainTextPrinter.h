#pragma once

#include <string>

#include "AbstractMetaDataPrinter.h"

namespace API {

class MetaData;

/// Prints a node, its attributes and its descendants as indented plain text:
///   Name: {
///     Attribute: text
///     Child: {
///       ...
///     }
///   }
/// with two blanks per nesting level.
class MetaDataPlainTextPrinter : public AbstractMetaDataPrinter
{
public:
    /// Prints node at nesting level depth (0 for the described object). Does not block; may
    /// throw std::bad_alloc.
    MetaDataPlainTextPrinter(const MetaData* node, unsigned long depth);

    /// Writes the node's title line, one line per attribute in byte order of the names
    /// ("(empty)" for empty text), the children one level deeper and the closing brace. A
    /// failing attribute getter is written in place of its value: "(unavailable)" for an
    /// unavailable counter, "(Error: <message>)" for library and server errors,
    /// "(Caught exception: <what>)" for other standard exceptions; an exception of any other
    /// kind propagates. Runs the getters (which may block on a server).
    void print(std::ostream& out) override;

private:
    const MetaData* mNode;
    unsigned long mDepth;
    std::string mIndentUnit;
    std::string mIndent;
};

}  // namespace API
