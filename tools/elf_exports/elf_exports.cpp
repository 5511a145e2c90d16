/*
 * Swaps the placeholder names of the dynamic symbols that a little-endian ELF library defines for
 * the real export names, working directly on the bytes of the file image, and can also list those
 * symbols. Both public entry points check the ELF identification first and pick the 32- or 64-bit
 * variant of one templated view. That view finds the section headers once in Open(), and its other
 * methods rely on the pointers Open() leaves behind. A rename checks the names, records the
 * strings that must not change, overwrites .dynstr, refills the SysV hash table and finally reads
 * the result back. Errors travel as text, and an empty string means success.
 */
#include "elf_exports.h"

#include <elf.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

namespace kalmira::elf {

// Replaces characters one for one, so a placeholder is as long as its name: "Foo@8" gives "Foo_8".
// Rename depends on this to overwrite strings without moving anything in .dynstr.
std::string PlaceholderFor(std::string_view name) {
  std::string p(name);
  for (char& c : p)
    if (c == '@' || c == '$') c = '_';
  return p;
}

namespace {

// The hash function of the SysV .hash table.
std::uint32_t SysvHash(std::string_view name) {
  // After each character the top four bits are folded into bits 4 to 7 and cleared, so h stays
  // below 2^28. For "ab", h is 0x61 and then 0x610 + 0x62 = 0x672. The result must match the
  // dynamic linker's own hash, or lookups would search the wrong bucket.
  std::uint32_t h = 0;
  for (unsigned char c : name) {
    h = (h << 4) + c;
    std::uint32_t g = h & 0xf0000000u;
    if (g) h ^= g >> 24;
    h &= ~g;
  }
  return h;
}

struct Elf32 {
  using Ehdr = Elf32_Ehdr;
  using Shdr = Elf32_Shdr;
  using Sym = Elf32_Sym;
  using Dyn = Elf32_Dyn;
  static unsigned Bind(const Sym& s) { return ELF32_ST_BIND(s.st_info); }
};
struct Elf64 {
  using Ehdr = Elf64_Ehdr;
  using Shdr = Elf64_Shdr;
  using Sym = Elf64_Sym;
  using Dyn = Elf64_Dyn;
  static unsigned Bind(const Sym& s) { return ELF64_ST_BIND(s.st_info); }
};

// A view of the image's dynamic linking tables, every offset checked against its size.
template <class E>
class Image {
 public:
  // Keeps a reference, not a copy: the vector must outlive the view and must not be resized, since
  // the section pointers point into its buffer.
  explicit Image(std::vector<std::uint8_t>& bytes) : b_(bytes) {}

  // Must return an empty string before any other member function that reads the tables is called,
  // because those use dynsym_, dynstr_ and hash_ without testing them for null.
  std::string Open() {
    if (b_.size() < sizeof(typename E::Ehdr)) return "file too short for an ELF header";
    const auto& eh = *At<typename E::Ehdr>(0);
    if (eh.e_shentsize != sizeof(typename E::Shdr)) return "unexpected section header size";
    if (eh.e_shnum == 0) return "no section headers";
    if (!Fits(eh.e_shoff, std::uint64_t(eh.e_shnum) * sizeof(typename E::Shdr))) return "section headers out of file";
    for (unsigned i = 0; i < eh.e_shnum; ++i) {
      const auto* sh = At<typename E::Shdr>(eh.e_shoff + i * sizeof(typename E::Shdr));
      // A NOBITS section such as .bss takes no room in the file, so its offset and size need not
      // fit inside it.
      if (sh->sh_type == SHT_NOBITS) continue;
      if (!Fits(sh->sh_offset, sh->sh_size)) return "section " + std::to_string(i) + " out of file";
      switch (sh->sh_type) {
        case SHT_DYNSYM:
          if (dynsym_) return "more than one dynamic symbol table";
          dynsym_ = sh;
          break;
        case SHT_HASH: hash_ = sh; break;
        // Only the SysV table is refilled after a rename; a GNU table would still hold the hashes
        // of the old names.
        case SHT_GNU_HASH: return "the library has a GNU hash table (link it with --hash-style=sysv)";
        case SHT_DYNAMIC: dynamic_ = sh; break;
        case SHT_GNU_verneed: verneed_ = sh; break;
        case SHT_GNU_verdef: verdef_ = sh; break;
        default: break;
      }
    }
    if (!dynsym_) return "no dynamic symbol table";
    if (dynsym_->sh_entsize != sizeof(typename E::Sym) || dynsym_->sh_size % sizeof(typename E::Sym) != 0)
      return "unexpected dynamic symbol size";
    if (dynsym_->sh_link >= eh.e_shnum) return "dynamic symbol table has no string table";
    dynstr_ = At<typename E::Shdr>(eh.e_shoff + dynsym_->sh_link * sizeof(typename E::Shdr));
    if (dynstr_->sh_type != SHT_STRTAB || dynstr_->sh_size == 0) return "bad dynamic string table";
    if (!hash_) return "no SysV hash table (link the library with --hash-style=sysv)";
    if (hash_->sh_size < 8) return "hash table too short";
    const auto* h = At<std::uint32_t>(hash_->sh_offset);
    // The table is made of 32-bit words: the bucket count, the chain count, the buckets, then the
    // chains. With 3 buckets and 5 chains it needs (2 + 3 + 5) * 4 = 40 bytes. The sum is done in
    // 64 bits so large counts cannot wrap, and zero buckets are refused because the hash is taken
    // modulo that count.
    if (h[0] == 0 || (std::uint64_t(2) + h[0] + h[1]) * 4 > hash_->sh_size) return "hash table sizes out of range";
    // A chain index is also a symbol index, so both tables must have the same length.
    if (h[1] != SymbolCount()) return "hash table does not cover the dynamic symbols";
    return {};
  }

  std::size_t SymbolCount() const { return dynsym_->sh_size / sizeof(typename E::Sym); }
  typename E::Sym& Symbol(std::size_t i) {
    return *At<typename E::Sym>(dynsym_->sh_offset + i * sizeof(typename E::Sym));
  }
  // Leaves out imports, which have no section, and local symbols, so that only names other modules
  // can bind to count as exports.
  static bool Defined(const typename E::Sym& s) {
    unsigned bind = E::Bind(s);
    return s.st_shndx != SHN_UNDEF && (bind == STB_GLOBAL || bind == STB_WEAK || bind == STB_GNU_UNIQUE);
  }

  // The NUL-terminated string at `offset` of .dynstr; false when it runs out of the table.
  bool String(std::uint64_t offset, std::string_view& out) const {
    // The view handed out points into the image, so it shows new text once .dynstr is overwritten;
    // Rename therefore copies what it wants to compare later.
    if (offset >= dynstr_->sh_size) return false;
    const char* s = reinterpret_cast<const char*>(b_.data() + dynstr_->sh_offset + offset);
    const void* end = std::memchr(s, 0, dynstr_->sh_size - offset);
    if (!end) return false;
    out = std::string_view(s, static_cast<const char*>(end) - s);
    return true;
  }
  // Does no bounds check; the offset must be one that String() has already accepted.
  char* StringBytes(std::uint64_t offset) { return reinterpret_cast<char*>(b_.data() + dynstr_->sh_offset + offset); }

  // Every .dynstr offset something other than a symbol refers to: needed libraries, the
  // library's own name, search paths, version names.
  std::string OtherStringRefs(std::vector<std::uint64_t>& refs) {
    if (dynamic_) {
      for (std::uint64_t off = 0; off + sizeof(typename E::Dyn) <= dynamic_->sh_size; off += sizeof(typename E::Dyn)) {
        const auto* d = At<typename E::Dyn>(dynamic_->sh_offset + off);
        if (d->d_tag == DT_NULL) break;
        if (d->d_tag == DT_GNU_HASH) return "the library has a GNU hash table (link it with --hash-style=sysv)";
        // For these tags the value is an offset into .dynstr; the values of other tags are not
        // collected.
        if (d->d_tag == DT_NEEDED || d->d_tag == DT_SONAME || d->d_tag == DT_RPATH || d->d_tag == DT_RUNPATH ||
            d->d_tag == DT_AUXILIARY || d->d_tag == DT_FILTER)
          refs.push_back(d->d_un.d_val);
      }
    }
    if (verneed_) {
      // vn_aux and vn_next count bytes from the start of their own record, and vna_next from its
      // auxiliary record, with a next of 0 ending the list. The Elf32 types serve both classes
      // because these records have the same layout in each.
      std::uint64_t off = verneed_->sh_offset;
      for (unsigned n = 0; n < verneed_->sh_info; ++n) {
        if (!Fits(off, sizeof(Elf32_Verneed))) return "version needs out of file";
        const auto* vn = At<Elf32_Verneed>(off);
        refs.push_back(vn->vn_file);
        std::uint64_t aux = off + vn->vn_aux;
        for (unsigned a = 0; a < vn->vn_cnt; ++a) {
          if (!Fits(aux, sizeof(Elf32_Vernaux))) return "version needs out of file";
          const auto* va = At<Elf32_Vernaux>(aux);
          refs.push_back(va->vna_name);
          if (!va->vna_next) break;
          aux += va->vna_next;
        }
        if (!vn->vn_next) break;
        off += vn->vn_next;
      }
    }
    if (verdef_) {
      // Walks the definitions in the same way as the needs above: relative links, bounded by the
      // stored counts, with each record checked to fit before it is read.
      std::uint64_t off = verdef_->sh_offset;
      for (unsigned n = 0; n < verdef_->sh_info; ++n) {
        if (!Fits(off, sizeof(Elf32_Verdef))) return "version definitions out of file";
        const auto* vd = At<Elf32_Verdef>(off);
        std::uint64_t aux = off + vd->vd_aux;
        for (unsigned a = 0; a < vd->vd_cnt; ++a) {
          if (!Fits(aux, sizeof(Elf32_Verdaux))) return "version definitions out of file";
          const auto* va = At<Elf32_Verdaux>(aux);
          refs.push_back(va->vda_name);
          if (!va->vda_next) break;
          aux += va->vda_next;
        }
        if (!vd->vd_next) break;
        off += vd->vd_next;
      }
    }
    return {};
  }

  // Fills the SysV hash table afresh from the names now in .dynstr.
  std::string RebuildHash() {
    // The bucket and chain counts stay as they are, so the table keeps its size and place; only
    // its contents depend on the names.
    auto* h = At<std::uint32_t>(hash_->sh_offset);
    const std::uint32_t nbucket = h[0], nchain = h[1];
    std::uint32_t* bucket = h + 2;
    std::uint32_t* chain = bucket + nbucket;
    std::fill(bucket, bucket + nbucket, 0u);
    std::fill(chain, chain + nchain, 0u);
    // Inserted last first, so each chain runs in symbol order as the linker writes it.
    for (std::uint32_t i = nchain; i-- > 1;) {
      std::string_view name;
      if (!String(Symbol(i).st_name, name)) return "symbol " + std::to_string(i) + " has a bad name";
      std::uint32_t b = SysvHash(name) % nbucket;
      // Puts the symbol at the head of its bucket's chain. If symbols 1, 2 and 3 share a bucket, 3
      // goes in first with chain 0, then 2 pointing to 3, then 1 pointing to 2, so a lookup visits
      // 1, 2, 3. Index 0 is the null symbol and marks the end of a chain, which is why the loop
      // stops before it.
      chain[i] = bucket[b];
      bucket[b] = i;
    }
    return {};
  }

  // Looks a name up as the dynamic linker does: bucket, then chain.
  bool HashFinds(std::string_view want) {
    const auto* h = At<std::uint32_t>(hash_->sh_offset);
    const std::uint32_t nbucket = h[0], nchain = h[1];
    const std::uint32_t* chain = h + 2 + nbucket;
    // Counts the links followed, so that a chain that loops back on itself still ends the search.
    std::uint32_t steps = 0;
    for (std::uint32_t i = h[2 + SysvHash(want) % nbucket]; i != 0 && i < nchain && steps <= nchain;
         i = chain[i], ++steps) {
      std::string_view name;
      if (String(Symbol(i).st_name, name) && name == want && Defined(Symbol(i))) return true;
    }
    return false;
  }

 private:
  // Compares by subtraction so that a huge offset plus size cannot wrap round. In a 100-byte
  // image, offset 90 with size 20 fails because 20 is more than the 10 bytes left.
  bool Fits(std::uint64_t off, std::uint64_t size) const { return off <= b_.size() && size <= b_.size() - off; }
  // Does no check of its own; callers establish the range first, with Fits() or through the checks
  // in Open().
  template <class T>
  T* At(std::uint64_t off) {
    return reinterpret_cast<T*>(b_.data() + off);
  }
  template <class T>
  const T* At(std::uint64_t off) const {
    return reinterpret_cast<const T*>(b_.data() + off);
  }

  std::vector<std::uint8_t>& b_;
  // These point at section headers inside b_ and are null until Open() meets the section. The
  // dynamic and version sections may stay null, and OtherStringRefs() then skips them.
  const typename E::Shdr* dynsym_ = nullptr;
  const typename E::Shdr* dynstr_ = nullptr;
  const typename E::Shdr* hash_ = nullptr;
  const typename E::Shdr* dynamic_ = nullptr;
  const typename E::Shdr* verneed_ = nullptr;
  const typename E::Shdr* verdef_ = nullptr;
};

// Which class of ELF the bytes are; empty when not a little-endian ELF file.
std::string ElfClass(const std::vector<std::uint8_t>& b, int& cls) {
  if (b.size() < EI_NIDENT || std::memcmp(b.data(), ELFMAG, SELFMAG) != 0) return "not an ELF file";
  // The header fields are read straight from the bytes with no swapping.
  if (b[EI_DATA] != ELFDATA2LSB) return "not a little-endian ELF file";
  cls = b[EI_CLASS];
  if (cls != ELFCLASS32 && cls != ELFCLASS64) return "unknown ELF class";
  return {};
}

// Sorted so that the result can be compared directly with other sorted lists. Symbols whose name
// runs out of .dynstr are left out, and a name defined twice appears twice.
template <class E>
std::vector<std::string> Defined(Image<E>& img) {
  std::vector<std::string> out;
  for (std::size_t i = 1; i < img.SymbolCount(); ++i) {
    const auto& s = img.Symbol(i);
    std::string_view name;
    if (Image<E>::Defined(s) && img.String(s.st_name, name)) out.emplace_back(name);
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string Describe(const std::vector<std::string>& names) {
  std::string s;
  for (const auto& n : names) s += (s.empty() ? "" : ", ") + ("\"" + n + "\"");
  return s.empty() ? "nothing" : s;
}

// Accepts a library that defines exactly the placeholders or, already, exactly the wanted names;
// anything extra or missing is an error.
template <class E>
std::string Rename(std::vector<std::uint8_t>& bytes, const std::vector<std::string>& names) {
  Image<E> img(bytes);
  if (std::string e = img.Open(); !e.empty()) return e;
  std::vector<std::string> wanted(names);
  std::sort(wanted.begin(), wanted.end());
  if (std::adjacent_find(wanted.begin(), wanted.end()) != wanted.end()) return "a name is asked for twice";
  std::map<std::string, std::string> byPlaceholder;
  for (const auto& n : names) {
    if (n.empty()) return "an empty name is asked for";
    // "f@4" and "f$4" both become "f_4", and a symbol with that name could not be matched to one
    // of them.
    if (!byPlaceholder.emplace(PlaceholderFor(n), n).second) return "two names share the placeholder " + PlaceholderFor(n);
  }

  std::vector<std::string> defined = Defined(img);
  // When the wanted names are already there, the rewrite is skipped and only the closing checks
  // run, so a second rename with the same names changes nothing.
  if (defined != wanted) {
    std::vector<std::string> placeholders;
    // The map iterates in key order, so this list is sorted just as the defined names are.
    for (const auto& [p, n] : byPlaceholder) placeholders.push_back(p);
    if (defined != placeholders) {
      std::vector<std::string> extra, missing;
      std::set_difference(defined.begin(), defined.end(), placeholders.begin(), placeholders.end(),
                          std::back_inserter(extra));
      std::set_difference(placeholders.begin(), placeholders.end(), defined.begin(), defined.end(),
                          std::back_inserter(missing));
      return "the library should define exactly the placeholders; extra: " + Describe(extra) +
             "; missing: " + Describe(missing);
    }

    // Everything else that reads .dynstr must read the same after the rewrite (the linker
    // may let one string end inside another).
    std::vector<std::uint64_t> others;
    if (std::string e = img.OtherStringRefs(others); !e.empty()) return e;
    std::vector<std::pair<std::uint64_t, std::string>> renamed;
    for (std::size_t i = 1; i < img.SymbolCount(); ++i) {
      const auto& s = img.Symbol(i);
      std::string_view name;
      if (!img.String(s.st_name, name)) return "symbol " + std::to_string(i) + " has a bad name";
      auto it = byPlaceholder.find(std::string(name));
      // An undefined or local symbol goes to the others even if its name equals a placeholder, so
      // its text is guarded too.
      if (Image<E>::Defined(s) && it != byPlaceholder.end()) renamed.emplace_back(s.st_name, it->second);
      else others.push_back(s.st_name);
    }
    std::vector<std::pair<std::uint64_t, std::string>> before;
    for (std::uint64_t off : others) {
      std::string_view v;
      if (!img.String(off, v)) return "a string reference points outside .dynstr";
      before.emplace_back(off, std::string(v));
    }
    // Equal lengths keep each terminating NUL and all later offsets in place. From here on an
    // error return leaves the new bytes in the image.
    for (const auto& [off, name] : renamed) std::memcpy(img.StringBytes(off), name.data(), name.size());
    // A string may start inside a renamed one: a reference to "o_4" within "Foo_4" would now read
    // "o@4", and that is reported here.
    for (const auto& [off, text] : before) {
      std::string_view v;
      if (!img.String(off, v) || v != text)
        return "the string \"" + text + "\" shares bytes with a placeholder; it would change";
    }
    if (std::string e = img.RebuildHash(); !e.empty()) return e;
  }

  defined = Defined(img);
  if (defined != wanted) return "after renaming the library defines " + Describe(defined);
  // Looks each name up through the refilled table, since a correct symbol table alone does not let
  // the linker find it.
  for (const auto& n : names)
    if (!img.HashFinds(n)) return "the hash table does not find \"" + n + "\"";
  return {};
}

}  // namespace

// An empty list can mean failure or no exports; error tells them apart, being empty on success.
std::vector<std::string> DefinedDynamicSymbols(const std::vector<std::uint8_t>& image, std::string& error) {
  int cls = 0;
  error = ElfClass(image, cls);
  if (!error.empty()) return {};
  std::vector<std::uint8_t> copy(image);  // the view wants writable bytes
  if (cls == ELFCLASS32) {
    Image<Elf32> img(copy);
    error = img.Open();
    return error.empty() ? Defined(img) : std::vector<std::string>{};
  }
  Image<Elf64> img(copy);
  error = img.Open();
  return error.empty() ? Defined(img) : std::vector<std::string>{};
}

// Changes image in place and returns an empty string on success. After an error the image may be
// partly renamed, so its bytes should not be used as a finished library.
std::string RenameExports(std::vector<std::uint8_t>& image, const std::vector<std::string>& names) {
  int cls = 0;
  if (std::string e = ElfClass(image, cls); !e.empty()) return e;
  return cls == ELFCLASS32 ? Rename<Elf32>(image, names) : Rename<Elf64>(image, names);
}

}  // namespace kalmira::elf
