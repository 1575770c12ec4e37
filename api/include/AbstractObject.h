#pragma once

#include <cstdint>
#include <string>

#include "CountedInstance.h"
#include "DescriptionFormat.h"
#include "MetaData.h"
#include "WithBackReference.h"

namespace API {

/// Process-wide counter of object ids: the next object gets its value, then it goes up by one.
extern int32_t sObjectId;

/// Base of every object of the library interface. An object is built by its parent's factory
/// operation, handed to a holder (ChildObject, ChildObjects) which calls Initialize() once, and
/// finalised (Finalize()) and deleted by the holder when it is released. Not copyable.
///
/// Calls made during another call's wait. While a call waits for a server, the installed wait
/// check may run other code: a script's signal handler, or another thread while the handler lets
/// go of the interpreter. A call and such code act as if one of them ran wholly before the other:
/// - the waiting call uses the objects whose requests it waits for, the object it refreshes or
///   describes, the objects it tears down (a Finalize() with its waits), and every object it reads
///   for its whole length: its own object, the objects it is handed, and any other object it reads
///   after a wait (the tag a FrameTagSet() copies, the frame a size modifier hands its values to,
///   the ports, schedules or endpoints a bulk operation names, the port whose capabilities are
///   built), and the object that a child is built for (a getter's first call, a replacement of a
///   one-object slot up to the old child's end, a capture a session keeps). Every request of an
///   object goes out through the object's RequestSender, the one road to its connection: the
///   road admits each request, in whatever form, before it is sent, and sees each wait; a server
///   sends its own requests as the server, and a helper sends for the object it works for. A
///   call that reads other objects engages them for its whole length itself, one that builds a
///   child engages its own object, and a script's call engages its object and every object it is
///   handed where it enters the Python module (the process's root only as read: a call on it uses
///   what it names; a removal's own object only as read too: it tears down what it is handed, and
///   a call on its own object, a setter or the release of another child, is admitted meanwhile);
/// - a call from that code on such an object, or on an object below one, is refused with
///   ReentrantCall before it changes anything: it sends nothing, builds no child and releases
///   nothing. A call that changes several objects (the results below it that it clears, the
///   ports or schedules it starts, the relatives it writes to) is admitted for every one of them
///   before its first change.
///   Releasing a child counts as a call on its parent, and is also refused while a teardown at or
///   below the child waits;
/// - that code may still use and destroy other objects, and may release an object that the
///   waiting call uses (a call on its parent, admitted unless the parent is used too). The
///   waiting call ends at once (WaitInterruption::Interrupted, objects gone) when an object it
///   uses died meanwhile, or one above such an object (whose death takes it along, or leaves it,
///   still being built, without its parent): before it reads any of them again. It then touches
///   none of its objects on the way out; a teardown goes on with its remaining children, and a
///   child being built that lost the objects above it is deleted by its adoption without its
///   Finalize(), sending nothing (see ChildObject).
///   Destructions of other objects leave it alone, and so do the objects that a refused call
///   built and dropped: it goes on and returns as it would have without them. Only a wait that
///   engages nothing (a module function handed no object, say) still ends on any destruction. A call
///   that ends so while its own object lives keeps what its request gave the server (a setter its
///   value, a schedule group the status its servers hold) or leaves the value to be asked again,
///   so that no getter answers what the server no longer holds.
/// A request that went out counts as taken by the server, also when the code the check ran ends
/// the wait (a script's Ctrl-C) or a deadline does (only a server's set-up waits under one): a
/// setter so ended keeps what its request carried while its object
/// lives (Detail::SendThenKeep), and a setting that several requests carry (a stream size
/// modifier's, handed to each frame) is kept as the first of them went out; a child put into a
/// one-object slot whose set-up request went out is the one the slot holds (Detail::PlaceChild),
/// and so is a child of a list that no request removes (a VLAN tag, ChildObjects::AddKeepingSetUp),
/// until the late reply of its set-up comes as an error: the server holds no such child then, and
/// the list drops it (ChildObjects::DropRefused);
/// a value handed on to children after the request (an HTTP client's initial time to wait, after
/// its start type) stays owed until the same call made again hands it on; a start so ended
/// counts as started, until a request that ends it goes out; and a creation so ended is undone by
/// the connection once its late reply brings the new identifier (the creating request names its
/// undo, UndoneBy in Request.h; see Client::sendAndWait), as is a child whose set-up read after its
/// creation is cut short. Nothing waits for such a reply.
/// Getters that answer from what the object holds are never refused, also during a teardown: a
/// teardown drops what its object's methods read only after its last wait. Finalize() releases the
/// children (while the state that holds them is whole) and sends the object's requests; what the
/// getters read goes with the destructor, once Finalize() has returned. During every wait of a
/// teardown (its own requests, its base's, each child's teardown) a getter of the object answers
/// what the object held when the teardown began, but for its children: each child leaves its
/// holder, and so the lists the getters read, as its release begins, before its first wait (the
/// object itself left its parent's holder so). A results clear is no teardown: it empties its
/// results before or after its request, as each ResultClear() says.
/// A call from C++ that sends nothing is refused only where it admits itself, as a call on its
/// object: one that builds or releases a child, one that changes objects below it (a port's
/// ResultClear(), a capture's Clear()), and one that changes what a waiting call's request is about
/// (the TCP mapping's setters, Start and Stop; a schedule group's member changes, MembersRemove and
/// MembersClear included). Other C++ calls that change only what their object holds (most results'
/// Clear(), say) are not refused: the waiting call's reply then lands on what they left, as if they
/// had run first. A script's call is admitted by this rule where it enters the Python module, as a
/// call on its object and on every object it is handed, unless it only reads: from a script, every
/// such change is refused.
class AbstractObject : public MetaData, public WithBackReference, public CountedInstance
{
public:
    /// Builds the node under parent (null: a root), registers the object in the live-object
    /// registry and takes the next object id. Does not block; throws ReentrantCall when a new
    /// child of the parent is refused (see above; nothing is built then), std::bad_alloc.
    AbstractObject(AbstractObject* parent, const std::string& name);
    /// The same under a parent that must exist. Does not block; throws ReentrantCall,
    /// std::bad_alloc.
    AbstractObject(AbstractObject& parent, const std::string& name);

    AbstractObject(const AbstractObject&) = delete;
    AbstractObject& operator=(const AbstractObject&) = delete;

    /// Leaves the registry, tells and drops the back reference, leaves the parent's list.
    /// Does not block; does not throw.
    ~AbstractObject() override;

    /// Makes the object usable (registers its attributes); called once by the adopting holder,
    /// which ignores the result. Overrides call this base first. The base returns true. May
    /// block on a server and throw in overrides.
    virtual bool Initialize() = 0;

    /// Releases the object's children and server-side state; called once by the releasing
    /// holder before deletion. Keeps what the object's methods read (see above: the destructor
    /// drops it, after the teardown's last wait). Overrides return this base's result. The base
    /// returns true. May block on a server and throw in overrides.
    virtual bool Finalize() = 0;

    /// Fetches the values that must come from a server; the base does nothing. May block on a
    /// server and throw in overrides.
    virtual void RefreshImpl();

    /// RefreshImpl() of this object, then Refresh() of each child in list order. The walk is
    /// admitted for the whole subtree before its first request. Blocks while the refreshes do;
    /// throws ReentrantCall when refused (see above: also while a waiting call uses an object
    /// below; nothing is sent then), what the refreshes throw (the walk ends there) and
    /// std::bad_cast for a child that is not an AbstractObject.
    void Refresh();

    /// The parent as an AbstractObject, or null for a root or a parent of another kind. Does
    /// not block; does not throw.
    AbstractObject* ParentGet() noexcept;
    const AbstractObject* ParentGet() const noexcept;

    /// Refresh(), then the plain-text description of this object and its subtree (the format
    /// is not consulted: plain text is the only one). Blocks while refreshing and while the
    /// attribute getters run; throws ReentrantCall when refused as Refresh() is (nothing is sent
    /// then) and what Refresh() throws (no text is returned then).
    std::string DescriptionGet(DescriptionFormat format = DescriptionFormat_PlainText);

private:
    int32_t mObjectId;
};

}  // namespace API
