// SPDX-License-Identifier: GPL-3.0-or-later
// The hidapi C functions, served in process by SimHidRegistry. Test and benchmark executables link
// this library in place of libhidapi-hidraw; the product never does.
#include "SimHidDevice.h"
#include "SimHidRegistry.h"

#include <hidapi.h>

#include <atomic>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>

// Serves the hidapi C calls from objects in this process: enumeration and opens search the
// registry's device list, and calls on a handle go to the device that handle shares. The shared
// reference keeps the device alive after an unplug, so later reads and writes still reach an
// object and fail there. Failures on a handle are kept in the handle, while failed opens, which
// have no handle, leave their text in a per-thread string; hid_error reads one or the other. Lists
// and handles are allocated with new and must come back through hid_free_enumeration and
// hid_close.
struct hid_device_ {
    std::shared_ptr<qoru::sim::SimHidDevice> device;
    // Consulted by hid_read alone; hid_read_timeout keeps to the time-out it is given.
    bool nonblocking = false;
    // The last failure, always a string literal: the reading and the writing thread of one handle
    // may fail at once (an unplug), so it is swapped as one pointer. Null for none.
    std::atomic<const wchar_t*> error { nullptr };
    // Made by the first hid_get_device_info and freed in hid_close, so the caller only borrows it.
    // Null until then.
    hid_device_info* info = nullptr;
};

namespace {

// Per thread, so an open on one thread does not change what hid_error(NULL) gives on another. That
// call returns a pointer into this string, which holds only until the next open on the same thread
// changes it.
thread_local std::wstring globalError;

// The caller owns the array and must release it with delete[], as freeInfo does.
wchar_t* copyWide(const std::wstring& text)
{
    auto* copy = new wchar_t[text.size() + 1];
    // wmemcpy counts wide characters, not bytes. The extra one is the terminator: a text of 3
    // characters fills 4 elements.
    std::wmemcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

char* copyNarrow(const std::string& text)
{
    auto* copy = new char[text.size() + 1];
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// Every string in the entry is a copy, so a list stays readable after its device has left the
// registry. Any string added here needs its delete[] in freeInfo.
hid_device_info* makeInfo(const qoru::sim::SimHidDeviceInfo& info)
{
    auto* entry = new hid_device_info {};
    entry->path = copyNarrow(info.path);
    entry->vendor_id = info.vendorId;
    entry->product_id = info.productId;
    entry->serial_number = copyWide(info.serialNumber);
    entry->release_number = 0x0100;
    entry->manufacturer_string = copyWide(info.manufacturerString);
    entry->product_string = copyWide(info.productString);
    entry->usage_page = 0xFF00;
    entry->usage = 0x01;
    entry->interface_number = info.interfaceNumber;
    entry->next = nullptr;
    entry->bus_type = HID_API_BUS_USB;
    return entry;
}

// Frees one entry and its four strings but does not follow next: hid_free_enumeration walks the
// list itself, and hid_close frees the single entry of a handle.
void freeInfo(hid_device_info* entry)
{
    delete[] entry->path;
    delete[] entry->serial_number;
    delete[] entry->manufacturer_string;
    delete[] entry->product_string;
    delete entry;
}

// The handle is allocated only after the device has accepted the open, so a refusal leaves nothing
// to release.
hid_device* openHandle(const std::shared_ptr<qoru::sim::SimHidDevice>& device)
{
    if (!device->open()) {
        globalError = L"Failed to open device";
        return nullptr;
    }
    auto* handle = new hid_device_ {};
    handle->device = device;
    // A successful open wipes the text of an earlier failed one on this thread.
    globalError.clear();
    return handle;
}

// Shared body of the three string getters; the member pointer selects the field. A text that does
// not fit is cut and still counts as success.
int copyString(
    hid_device* dev, const std::wstring qoru::sim::SimHidDeviceInfo::*field, wchar_t* string, size_t maxlen)
{
    // A maxlen of 0 must stop here: there is no room for a terminator, and maxlen - 1 would wrap
    // to a huge count.
    if (!dev || !string || maxlen == 0)
        return -1;
    if (dev->device->isUnplugged()) {
        dev->error = L"Device unplugged";
        return -1;
    }
    const std::wstring& text = dev->device->info().*field;
    // One element is reserved for the terminator. With 10 characters and maxlen 8, n is min(10, 7)
    // = 7 and string[7] becomes the terminator; with maxlen 32, n is 10.
    const std::size_t n = std::min(text.size(), maxlen - 1);
    std::wmemcpy(string, text.data(), n);
    string[n] = L'\0';
    return 0;
}

} // namespace

extern "C" {

// Only counted: the other functions work without it, and tests read the count from the registry.
int HID_API_EXPORT HID_API_CALL hid_init(void)
{
    qoru::sim::SimHidRegistry::instance().noteInit();
    return 0;
}

int HID_API_EXPORT HID_API_CALL hid_exit(void)
{
    qoru::sim::SimHidRegistry::instance().noteExit();
    return 0;
}

// An id of 0 matches any value, so (0, 0) lists every device. Returns null when nothing matches.
struct hid_device_info HID_API_EXPORT* HID_API_CALL hid_enumerate(
    unsigned short vendor_id, unsigned short product_id)
{
    hid_device_info* head = nullptr;
    // Points at the pointer to fill next: first head, then the next field of the newest entry.
    // This keeps attach order and needs no special case for the first entry.
    hid_device_info** tail = &head;
    for (const auto& device : qoru::sim::SimHidRegistry::instance().devices()) {
        const auto& info = device->info();
        if ((vendor_id != 0 && info.vendorId != vendor_id)
            || (product_id != 0 && info.productId != product_id))
            continue;
        *tail = makeInfo(info);
        tail = &(*tail)->next;
    }
    return head;
}

void HID_API_EXPORT HID_API_CALL hid_free_enumeration(struct hid_device_info* devs)
{
    while (devs) {
        // Must be read before freeInfo deletes the entry that holds it.
        hid_device_info* next = devs->next;
        freeInfo(devs);
        devs = next;
    }
}

// Both ids must match exactly here; 0 is no wildcard as it is in hid_enumerate. A null serial
// number accepts any device with these ids.
HID_API_EXPORT hid_device* HID_API_CALL hid_open(
    unsigned short vendor_id, unsigned short product_id, const wchar_t* serial_number)
{
    for (const auto& device : qoru::sim::SimHidRegistry::instance().devices()) {
        const auto& info = device->info();
        if (info.vendorId != vendor_id || info.productId != product_id)
            continue;
        if (serial_number && info.serialNumber != serial_number)
            continue;
        // The first match decides: when it refuses the open, later matching devices are not tried.
        return openHandle(device);
    }
    globalError = L"No such device";
    return nullptr;
}

HID_API_EXPORT hid_device* HID_API_CALL hid_open_path(const char* path)
{
    if (!path)
        return nullptr;
    for (const auto& device : qoru::sim::SimHidRegistry::instance().devices())
        if (device->info().path == path)
            return openHandle(device);
    globalError = L"No such device";
    return nullptr;
}

int HID_API_EXPORT HID_API_CALL hid_write(hid_device* dev, const unsigned char* data, size_t length)
{
    if (!dev || !data)
        return -1;
    // The device's result is passed on unchanged, so a short count reaches the caller without
    // setting an error; only a negative result does.
    const int result = dev->device->write(data, length);
    if (result < 0)
        dev->error = L"Write failed";
    return result;
}

// A negative time-out waits without limit and 0 only looks at the queue. A result of 0 can mean
// that no report came in time, which is not recorded as an error.
int HID_API_EXPORT HID_API_CALL hid_read_timeout(
    hid_device* dev, unsigned char* data, size_t length, int milliseconds)
{
    if (!dev || !data)
        return -1;
    const int result = dev->device->read(data, length, milliseconds);
    if (result < 0)
        dev->error = L"Read failed";
    return result;
}

int HID_API_EXPORT HID_API_CALL hid_read(hid_device* dev, unsigned char* data, size_t length)
{
    if (!dev)
        return -1;
    // In blocking mode the -1 makes the device wait until a report, an unplug or an injected
    // failure ends the read.
    return hid_read_timeout(dev, data, length, dev->nonblocking ? 0 : -1);
}

int HID_API_EXPORT HID_API_CALL hid_set_nonblocking(hid_device* dev, int nonblock)
{
    if (!dev)
        return -1;
    dev->nonblocking = nonblock != 0;
    return 0;
}

int HID_API_EXPORT HID_API_CALL hid_send_feature_report(hid_device* dev, const unsigned char*, size_t)
{
    if (dev)
        dev->error = L"Feature reports are not simulated";
    return -1;
}

int HID_API_EXPORT HID_API_CALL hid_get_feature_report(hid_device* dev, unsigned char*, size_t)
{
    if (dev)
        dev->error = L"Feature reports are not simulated";
    return -1;
}

int HID_API_EXPORT HID_API_CALL hid_get_input_report(hid_device* dev, unsigned char*, size_t)
{
    if (dev)
        dev->error = L"Input report requests are not simulated";
    return -1;
}

void HID_API_EXPORT HID_API_CALL hid_close(hid_device* dev)
{
    if (!dev)
        return;
    // The close is reported while the handle still holds its reference, so the device exists for
    // the whole call even if the registry has dropped it. Deleting the handle then gives that
    // reference up.
    dev->device->close();
    if (dev->info)
        freeInfo(dev->info);
    delete dev;
}

int HID_API_EXPORT_CALL hid_get_manufacturer_string(hid_device* dev, wchar_t* string, size_t maxlen)
{
    return copyString(dev, &qoru::sim::SimHidDeviceInfo::manufacturerString, string, maxlen);
}

int HID_API_EXPORT_CALL hid_get_product_string(hid_device* dev, wchar_t* string, size_t maxlen)
{
    return copyString(dev, &qoru::sim::SimHidDeviceInfo::productString, string, maxlen);
}

int HID_API_EXPORT_CALL hid_get_serial_number_string(hid_device* dev, wchar_t* string, size_t maxlen)
{
    return copyString(dev, &qoru::sim::SimHidDeviceInfo::serialNumber, string, maxlen);
}

// Built once and then returned again on later calls. It belongs to the handle, so passing it to
// hid_free_enumeration would free it a second time in hid_close. The identity is constant, so this
// also works after an unplug.
struct hid_device_info HID_API_EXPORT* HID_API_CALL hid_get_device_info(hid_device* dev)
{
    if (!dev)
        return nullptr;
    if (!dev->info)
        dev->info = makeInfo(dev->device->info());
    return dev->info;
}

int HID_API_EXPORT_CALL hid_get_indexed_string(hid_device* dev, int, wchar_t*, size_t)
{
    if (dev)
        dev->error = L"Indexed strings are not simulated";
    return -1;
}

HID_API_EXPORT const wchar_t* HID_API_CALL hid_error(hid_device* dev)
{
    if (!dev)
        return globalError.empty() ? L"Success" : globalError.c_str();
    // A later success does not clear this, so it tells the last failure, not the outcome of the
    // last call.
    const wchar_t* const error = dev->error.load();
    return error != nullptr ? error : L"Success";
}

HID_API_EXPORT const struct hid_api_version* HID_API_CALL hid_version(void)
{
    // Static, so the returned pointer stays valid for the caller.
    static const hid_api_version version { HID_API_VERSION_MAJOR, HID_API_VERSION_MINOR,
        HID_API_VERSION_PATCH };
    return &version;
}

HID_API_EXPORT const char* HID_API_CALL hid_version_str(void)
{
    return HID_API_VERSION_STR;
}

} // extern "C"
