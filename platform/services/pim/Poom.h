#pragma once
// The contact and calendar store's object model: an application object that logs on, default
// folders with their item collections (indexed from 1, in the order the items were added), contacts
// and appointments with their properties, items reached by object identifier, and properties that
// open as streams. Texts passed in are null-terminated (a null pointer is empty); texts handed back
// are copies.

#include "platform/kernel/FileApi.h"
#include "platform/services/com/Com.h"
#include "platform/services/com/Stream.h"
#include "platform/services/pim/VariantTime.h"

#include <memory>
#include <string>

namespace ce {

using CEOID = DWORD;
using CEPROPID = DWORD;

// Default folders.
inline constexpr int olFolderCalendar = 9;
inline constexpr int olFolderContacts = 10;
// Item kinds for CreateItem.
inline constexpr int olAppointmentItem = 1;
inline constexpr int olContactItem = 2;

// The contact's picture, a stream property.
inline constexpr CEPROPID PIMPR_PICTURE = 0x00FF0064;

// The application object: class {05058F23-20BE-11D2-8F18-0000F87A4335}; interface
// {05058F22-20BE-11D2-8F18-0000F87A4335}, or {AF7D0DC7-3D35-424B-AA60-27A38B8B629E} for its second
// version that gets items with their stream properties.
inline constexpr CLSID CLSID_Application{
    0x05058F23, 0x20BE, 0x11D2, {0x8F, 0x18, 0x00, 0x00, 0xF8, 0x7A, 0x43, 0x35}};
inline constexpr IID IID_IPOutlookApp{
    0x05058F22, 0x20BE, 0x11D2, {0x8F, 0x18, 0x00, 0x00, 0xF8, 0x7A, 0x43, 0x35}};
inline constexpr IID IID_IPOutlookApp2{
    0xAF7D0DC7, 0x3D35, 0x424B, {0xAA, 0x60, 0x27, 0xA3, 0x8B, 0x8B, 0x62, 0x9E}};

class IDispatch : public virtual IUnknown {};

class IFolder;
class IItem;
class IPOutlookItemCollection;

class IPOutlookApp : public virtual IDispatch {
  public:
    // Opens the store; until then, and after Logoff, the folders and items are out of reach.
    virtual HRESULT Logon(HWND owner) = 0;
    virtual HRESULT Logoff() = 0;
    virtual HRESULT GetDefaultFolder(int folder, std::shared_ptr<IFolder>* out) = 0;
    // A new, unsaved item of the kind; saving adds it to its default folder.
    virtual HRESULT CreateItem(int itemKind, std::shared_ptr<IDispatch>* out) = 0;
    virtual HRESULT GetItemFromOid(CEOID oid, std::shared_ptr<IDispatch>* out) = 0;
};

class IPOutlookApp2 : public IPOutlookApp {
  public:
    // `reserved` must be 0.
    virtual HRESULT GetItemFromOidEx(CEOID oid, DWORD reserved, std::shared_ptr<IItem>* out) = 0;
};

class IFolder : public virtual IDispatch {
  public:
    virtual HRESULT get_Items(std::shared_ptr<IPOutlookItemCollection>* out) = 0;
    virtual HRESULT get_DefaultItemType(int* itemKind) = 0;
};

class IPOutlookItemCollection : public virtual IDispatch {
  public:
    virtual HRESULT get_Count(int* count) = 0;
    // Index 1 is the first item.
    virtual HRESULT Item(int index, std::shared_ptr<IDispatch>* out) = 0;
    // The first item in collection order that the restriction selects: S_OK and the item, or S_OK and
    // no item when none matches; E_INVALIDARG and no item for a restriction that does not parse or
    // names a property the folder's items do not have. FindNext goes on after the last one found.
    virtual HRESULT Find(LPCWSTR restriction, std::shared_ptr<IDispatch>* out) = 0;
    virtual HRESULT FindNext(std::shared_ptr<IDispatch>* out) = 0;
    // A new, unsaved item of the folder's kind.
    virtual HRESULT Add(std::shared_ptr<IDispatch>* out) = 0;
};

class IContact : public virtual IDispatch {
  public:
    virtual HRESULT get_Oid(LONG* oid) = 0;
    virtual HRESULT get_FileAs(std::u16string* value) = 0;
    virtual HRESULT put_FileAs(LPCWSTR value) = 0;
    virtual HRESULT get_FirstName(std::u16string* value) = 0;
    virtual HRESULT put_FirstName(LPCWSTR value) = 0;
    virtual HRESULT get_LastName(std::u16string* value) = 0;
    virtual HRESULT put_LastName(LPCWSTR value) = 0;
    virtual HRESULT get_MobileTelephoneNumber(std::u16string* value) = 0;
    virtual HRESULT put_MobileTelephoneNumber(LPCWSTR value) = 0;
    virtual HRESULT get_Email1Address(std::u16string* value) = 0;
    virtual HRESULT put_Email1Address(LPCWSTR value) = 0;
    virtual HRESULT Save() = 0;
    virtual HRESULT Delete() = 0;
};

class IAppointment : public virtual IDispatch {
  public:
    virtual HRESULT get_Oid(LONG* oid) = 0;
    virtual HRESULT get_Subject(std::u16string* value) = 0;
    virtual HRESULT put_Subject(LPCWSTR value) = 0;
    virtual HRESULT get_Start(DATE* value) = 0;
    virtual HRESULT put_Start(DATE value) = 0;
    virtual HRESULT Save() = 0;
    virtual HRESULT Delete() = 0;
};

// Any item, with its properties by identifier.
class IItem : public virtual IDispatch {
  public:
    virtual HRESULT get_Oid(CEOID* oid) = 0;
    // A stream on the property, opened with GENERIC_READ and or GENERIC_WRITE. With write access the stream
    // starts with the stored bytes (none when the property is not set); its Commit hands the bytes to the
    // item and the item's Save stores them. E_INVALIDARG when the item has no such property.
    virtual HRESULT OpenProperty(CEPROPID property, DWORD access, std::shared_ptr<IStream>* out) = 0;
    virtual HRESULT Save() = 0;
    virtual HRESULT Delete() = 0;
};

// In-process creation of the application object.
HRESULT CoCreateInstance(REFCLSID clsid, const IUnknown* outer, DWORD context, REFIID iid,
                         std::shared_ptr<IPOutlookApp>* out);
HRESULT CoCreateInstance(REFCLSID clsid, const IUnknown* outer, DWORD context, REFIID iid,
                         std::shared_ptr<IPOutlookApp2>* out);

} // namespace ce
