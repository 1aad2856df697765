// _dos_getdiskfree: free space of a drive in the old cluster form.
#include "kernel/dos_error.h"
#include "kernel/drives.h"
#include <w16/kernel.h>

#include <sys/statvfs.h>

#include <algorithm>
#include <cstdint>

namespace {

constexpr unsigned kBytesPerSector = 512;
constexpr unsigned kSectorsPerCluster = 8;
// 512 x 8 gives clusters of 4096 bytes, whatever block size the host uses.
constexpr std::uint64_t kClusterBytes = kBytesPerSector * kSectorsPerCluster;
// clusters x sectors x bytes must fit the 32-bit arithmetic programs do with it.
constexpr std::uint64_t kMaxClusters = 0xFFFFFFFFull / kClusterBytes;

unsigned clusters(std::uint64_t blocks, std::uint64_t blockSize) {
    // A product too large for 64 bits becomes the largest value instead of wrapping to a small
    // one. The cap then applies: 10 GiB would be 2621440 clusters and is reported as 1048575, just
    // under 4 GiB.
    std::uint64_t bytes =
        blockSize != 0 && blocks > UINT64_MAX / blockSize ? UINT64_MAX : blocks * blockSize;
    return static_cast<unsigned>(std::min(bytes / kClusterBytes, kMaxClusters));
}

} // namespace

unsigned _dos_getdiskfree(unsigned drive, diskfree_t* info) {
    if (!info) return w16::kDosInvalidDrive;
    int index = drive == 0 ? w16::currentDrive() : static_cast<int>(drive) - 1;
    if (index < 0 || index >= 26) return w16::kDosInvalidDrive;
    auto root = w16::driveRoot(index);
    struct statvfs vfs;
    if (!root || ::statvfs(root->c_str(), &vfs) != 0) return w16::kDosInvalidDrive;
    info->total_clusters = clusters(vfs.f_blocks, vfs.f_frsize);
    // f_bavail counts the blocks open to ordinary users, without those kept for root. Both counts
    // are in units of f_frsize.
    info->avail_clusters = clusters(vfs.f_bavail, vfs.f_frsize);
    info->sectors_per_cluster = kSectorsPerCluster;
    info->bytes_per_sector = kBytesPerSector;
    return w16::kDosOk;
}
