#include "AbstractObject.h"

#include <sstream>
#include <typeinfo>

#include "Engagement.h"
#include "MetaDataPlainTextPrinter.h"

namespace API {

int32_t sObjectId = 0;

namespace {

/// The parent, once a new child under it is admitted: the refusal comes before the node exists,
/// so that a refused call destroys nothing.
AbstractObject* AdmittedParent(AbstractObject* parent)
{
    if (parent != nullptr)
        Detail::Engagement::Admit(*parent);
    return parent;
}

/// RefreshImpl() of the node, then the same for each child in list order, each node used by the
/// walk while its part runs. The walk was admitted as a whole before it began.
void RefreshSubtree(AbstractObject& node)
{
    const Detail::Engagement refreshing(node);
    node.RefreshImpl();
    // By index, reading the list anew each step: a refresh may add or remove children below
    // this node while the walk goes on.
    for (std::size_t i = 0; i < node.GetMetaDataChildren().size(); ++i)
        RefreshSubtree(dynamic_cast<AbstractObject&>(*node.GetMetaDataChildren()[i]));
}

} // namespace

AbstractObject::AbstractObject(AbstractObject* parent, const std::string& name)
    : MetaData(AdmittedParent(parent), name), mObjectId(sObjectId)
{
    // Wraps around instead of overflowing once the id range is used up.
    sObjectId = static_cast<int32_t>(static_cast<uint32_t>(sObjectId) + 1u);
}

AbstractObject::AbstractObject(AbstractObject& parent, const std::string& name)
    : AbstractObject(&parent, name)
{
}

AbstractObject::~AbstractObject()
{
    Detail::Engagement::Forget(*this);
}

bool AbstractObject::Initialize()
{
    return true;
}

bool AbstractObject::Finalize()
{
    return true;
}

void AbstractObject::RefreshImpl()
{
}

void AbstractObject::Refresh()
{
    // The refresh changes what every object below holds: it is admitted for the whole subtree
    // before its first request, so that a refusal sends nothing and changes nothing.
    Detail::Engagement::AdmitSubtree(*this);
    RefreshSubtree(*this);
}

AbstractObject* AbstractObject::ParentGet() noexcept
{
    return dynamic_cast<AbstractObject*>(GetMetaDataParent());
}

const AbstractObject* AbstractObject::ParentGet() const noexcept
{
    return dynamic_cast<const AbstractObject*>(GetMetaDataParent());
}

std::string AbstractObject::DescriptionGet(DescriptionFormat /*format*/)
{
    // Admitted as the refresh is, for the whole subtree, before anything is sent.
    Detail::Engagement::AdmitSubtree(*this);
    const Detail::Engagement describing(*this);
    RefreshSubtree(*this);
    std::ostringstream out;
    MetaDataPlainTextPrinter(this, 0).print(out);
    return out.str();
}

}  // namespace API
