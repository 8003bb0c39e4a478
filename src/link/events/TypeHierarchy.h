// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A class-tree id scheme that answers "is this object a T or derived from T" with one mask and one
// comparison, without run-time type information.
//
// Every class of the tree carries a 32-bit-or-narrower id in which each level owns `Bits` bits:
// the lowest field names the level-1 ancestor, the next one the level-2 ancestor, and so on. A
// class's own field is its rank among all classes of its level (one counter per level, whatever
// the parent), so siblings and cousins of one level never share that field. The numbers depend on
// the order of static initialisation and are never stored or sent anywhere; only the structure is
// fixed.

#include <atomic>
#include <cassert>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace ni::type_hierarchy_detail {

/// The configuration of one tree: its root `Base`, `Levels` levels below the root of `Bits` bits
/// each.
template <typename Base, unsigned Levels, unsigned Bits> struct builder {
    static_assert(Levels * Bits <= 32, "the id is 32 bits wide");
    static_assert(Bits >= 1 && Bits < 32);
    using base_type = Base;
    using id_type = std::uint32_t;
    static constexpr unsigned levels = Levels;
    static constexpr unsigned bits = Bits;
    /// The largest rank a level can hold.
    static constexpr id_type max_rank = (id_type(1) << Bits) - 1;

    /// The mask that keeps the fields of levels 1 to `level` (0 for the root, so the root's id 0
    /// matches every object).
    static constexpr id_type mask(unsigned level)
    {
        return level * Bits >= 32 ? ~id_type(0) : (id_type(1) << (level * Bits)) - 1;
    }
};

/// Empty tag marking the level of a class in the tree.
template <unsigned Level> struct level_tag {
    static constexpr unsigned level = Level;
};

/// Empty marker base that names the configuration of the tree a class belongs to.
template <typename Config> struct config_holder {
    using config = Config;
};

/// The rank counter of one level (`Level` is the class's level minus 1): the next call returns
/// 1, 2, 3, ... Shared by every class of that level and safe to call from any thread.
template <typename Config, unsigned Level> typename Config::id_type next_id()
{
    static std::atomic<typename Config::id_type> counter { 0 };
    const auto rank = ++counter;
    // A level that overflows its field would spill into the next level's field.
    assert(rank <= Config::max_rank);
    return rank;
}

template <typename Config, typename X = void, typename P = void> class id_holder;

/// The root of the tree: every owning pointer of the tree points to this type. `typeId` is the id
/// of the most derived class of the object.
template <typename Config>
class id_holder<Config, void, void>
    : public Config::base_type, public level_tag<0>, public config_holder<Config> {
public:
    using level_tag<0>::level;
    using id_type = typename Config::id_type;

    static constexpr id_type type_hierarchy_init_id__() { return 0; }

    id_type typeId = 0;

protected:
    template <typename... Args>
    explicit id_holder(Args&&... args)
        : Config::base_type(std::forward<Args>(args)...)
    {
    }
};

/// The id holder of class X with parent P (P is void for a level-1 class). X derives from it; its
/// constructor forwards every argument to P's and then stamps X's id into `typeId`, so once all
/// constructors have run the object carries the id of its most derived class.
template <typename Config, typename X, typename P>
class id_holder : public std::conditional_t<std::is_void_v<P>, id_holder<Config>, P>,
                  public level_tag<std::conditional_t<std::is_void_v<P>, id_holder<Config>, P>::level + 1> {
    using parent_type = std::conditional_t<std::is_void_v<P>, id_holder<Config>, P>;
    using own_tag = level_tag<parent_type::level + 1>;

public:
    using own_tag::level;
    using id_type = typename Config::id_type;
    static_assert(level <= Config::levels, "the tree is deeper than its configuration allows");

    /// X's id, computed once per process (thread-safe).
    static id_type type_hierarchy_init_id__()
    {
        static const id_type id = (next_id<Config, level - 1>() << (Config::bits * (level - 1)))
            | parent_type::type_hierarchy_init_id__();
        return id;
    }

    /// X's id, copied during static initialisation (read type_hierarchy_init_id__() where an id may
    /// be needed before static initialisation has finished).
    static const id_type s_type_hierarchy__;

protected:
    template <typename... Args>
    explicit id_holder(Args&&... args)
        : parent_type(std::forward<Args>(args)...)
    {
        // Naming the static member instantiates it, so every class whose objects are ever built is
        // numbered during static initialisation.
        (void)&s_type_hierarchy__;
        this->typeId = type_hierarchy_init_id__();
    }
};

template <typename Config, typename X, typename P>
const typename Config::id_type id_holder<Config, X, P>::s_type_hierarchy__
    = id_holder<Config, X, P>::type_hierarchy_init_id__();

} // namespace ni::type_hierarchy_detail

namespace ni {

/// Whether `object` is a T or derived from T: its id's fields up to T's level equal T's id.
template <typename T, typename Root> bool is_a(const Root& object)
{
    using config = typename Root::config;
    return (object.typeId & config::mask(T::level)) == T::type_hierarchy_init_id__();
}

/// `object` as a T when it is one, else null.
template <typename T, typename Root> T* type_cast(Root* object)
{
    return object && is_a<T>(*object) ? static_cast<T*>(object) : nullptr;
}

template <typename T, typename Root> const T* type_cast(const Root* object)
{
    return object && is_a<T>(*object) ? static_cast<const T*>(object) : nullptr;
}

} // namespace ni
