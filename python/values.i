/* The rate value type, the enumerations' text conversions, the time-unit functions, type-name
 * demangling, and the operations that every API object shares through its base. */

%{
#include "AbstractObject.h"
#include "AbstractRefreshableResult.h"
#include "DataRate.h"
#include "StringUtils.h"
%}

namespace API {

/* Made only by the library; the module offers no constructor for them. */
class DataSize;
class Duration;

class DataRate
{
public:
    DataRate(API::DataSize size, API::Duration duration);
    std::string toString() const;
    double ByteRateGet() const;
    double BitRateGet() const;
    double KbpsGet() const;
    double MbpsGet() const;
    double GbpsGet() const;
    double bitrate() const;
    double byterate() const;
    ~DataRate();
};

/* None names no text: refused before the library is called. */
%typemap(check, noblock=1) char const *name {
  if (!$1) {
    %argument_fail(SWIG_TypeError, "$type", $symname, $argnum);
  }
}
%noexception Demangle;
std::string Demangle(char const *name);
%clear char const *name;

std::string ConvertLinkStatusToString(API::LinkStatus status);
API::LinkStatus ParseLinkStatus(std::string text);
std::string ConvertLinkTypeToString(API::LinkType type);
API::LinkType ParseLinkType(std::string text);
std::string ConvertPhysicalInterfaceTypeToString(API::PhysicalInterfaceType type);
API::PhysicalInterfaceType ParsePhysicalInterfaceType(std::string const &text);

API::IGMPVersion ParseIGMPVersion(std::string const &text);
std::string IGMPVersionToString(API::IGMPVersion version);
API::MLDVersion ParseMLDVersion(std::string const &text);
std::string MLDVersionToString(API::MLDVersion version);
API::MulticastSourceFilter ParseMulticastFilter(std::string const &text);
std::string MulticastFilterToString(API::MulticastSourceFilter filter);

std::string ConvertTimeUnitToString(API::TimeUnit unit);
API::TimeUnit ParseTimeUnitFromString(std::string const &text);
int64_t ToNanoseconds(API::TimeUnit unit);

%nodefaultctor AbstractObject;
%nodefaultdtor AbstractObject;
class AbstractObject
{
public:
    std::string DescriptionGet(API::DescriptionFormat format = DescriptionFormat_PlainText);
    void Refresh();
};

/* Results belong to the objects they measure: their delete_ function never destroys one that
 * its parent holds. */
%nodefaultctor AbstractRefreshableResult;
class AbstractRefreshableResult : public API::AbstractObject
{
public:
    virtual ~AbstractRefreshableResult();
};

}
