#include "MetaDataPlainTextPrinter.h"

#include <ostream>
#include <vector>

#include "ErrorMessages.h"
#include "Exception.h"
#include "MetaData.h"
#include "RPCException.h"

namespace API {

namespace {

/// The text an attribute line shows for its getter: its value, or what went wrong.
std::string AttributeText(const MetaData::AttributeGetter& getter)
{
    try {
        std::string text = getter();
        return text.empty() ? "(empty)" : text;
    } catch (const PrivateExceptions::CounterUnavailable&) {
        return "(unavailable)";
    } catch (const Exception& error) {
        return "(Error: " + GetErrorMessage(error.GetCode(), error.GetAdditionalInfo()) + ")";
    } catch (const Korvanta::RPC::Exception& error) {
        const std::vector<std::string>& chain = error.typeChain();
        // An error decoded without any type name has no code to look up: show its message.
        const std::string message =
            chain.empty() ? error.message() : GetErrorMessage(chain.back(), error.message());
        return "(Error: " + message + ")";
    } catch (const std::exception& error) {
        return std::string("(Caught exception: ") + error.what() + ")";
    }
}

}  // namespace

MetaDataPlainTextPrinter::MetaDataPlainTextPrinter(const MetaData* node, unsigned long depth)
    : mNode(node), mDepth(depth), mIndentUnit("  "), mIndent(2 * depth, ' ')
{
}

void MetaDataPlainTextPrinter::print(std::ostream& out)
{
    out << mIndent << mNode->GetMetaDataName() << ": {\n";
    for (const auto& attribute : mNode->GetAttributeGetters()) {
        out << mIndent << mIndentUnit << attribute.first << ": ";
        out << AttributeText(attribute.second) << "\n";
    }
    // The children are walked over a copy: a getter below may wait for a reply, and what runs
    // during a wait may add children to this node, which can move its list. A child destroyed
    // during a wait ends the wait, and with it this walk.
    const std::vector<MetaData*> children = mNode->GetMetaDataChildren();
    for (const MetaData* child : children) {
        MetaDataPlainTextPrinter(child, mDepth + 1).print(out);
    }
    out << mIndent << "}\n";
}

}  // namespace API
