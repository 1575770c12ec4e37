/* The library's exception base, exposed as PacketvaneAPIException, and the twenty public
 * exception classes that library errors are raised as. Their Python classes derive from
 * Exception, so that an object of one can be raised and caught. These wrappers call the library
 * without the exception guard. */

%{
#include "Exception.h"
%}

%rename(PacketvaneAPIException) API::Exception;

%exceptionclass API::Exception;

/* The text of the exception when a script prints it. */
%extend API::Exception {
%pythoncode %{
    def __str__(self):
        return self.getMessage()
%}
}

namespace API {

class Exception
{
public:
    Exception();
    virtual ~Exception();
    std::string getInfo() const;
    std::string getMessage() const;
    char const *what() const;
};

}

%define PV_EXCEPTION_CLASS(Name, Base)
%exceptionclass API::Name;
namespace API {
class Name : public Base
{
public:
    Name();
    Name(std::string const &info);
    virtual ~Name();
};
}
%enddef

PV_EXCEPTION_CLASS(TechnicalError, Exception)
PV_EXCEPTION_CLASS(DomainError, Exception)
PV_EXCEPTION_CLASS(ConfigError, DomainError)
PV_EXCEPTION_CLASS(InitializationError, DomainError)
PV_EXCEPTION_CLASS(InProgressError, DomainError)
PV_EXCEPTION_CLASS(AddressResolutionFailed, InitializationError)
PV_EXCEPTION_CLASS(DHCPFailed, InitializationError)
PV_EXCEPTION_CLASS(RouterRequired, InitializationError)
PV_EXCEPTION_CLASS(RouterSolicitationFailed, InitializationError)
PV_EXCEPTION_CLASS(TCPAlreadyConnected, InitializationError)
PV_EXCEPTION_CLASS(TCPConnectionRefused, InitializationError)
PV_EXCEPTION_CLASS(TCPConnectionTimeout, InitializationError)
PV_EXCEPTION_CLASS(TCPConnectionResetByPeer, DomainError)
PV_EXCEPTION_CLASS(TCPConnectionAborted, DomainError)
PV_EXCEPTION_CLASS(PortNumberAlreadyUsed, ConfigError)
PV_EXCEPTION_CLASS(PacketvaneServerUnreachable, DomainError)
PV_EXCEPTION_CLASS(TrystwellUnreachable, DomainError)
PV_EXCEPTION_CLASS(PacketvaneServerIncompatible, DomainError)
PV_EXCEPTION_CLASS(UnsupportedFeature, DomainError)
PV_EXCEPTION_CLASS(ResponseTimeout, DomainError)
