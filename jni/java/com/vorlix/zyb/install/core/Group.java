package com.vorlix.zyb.install.core;

/** The groups of the machine. */
public final class Group {
  static {
    NativeLibrary.load();
  }

  private Group() {}

  public static native String[] getGroupListNative();

  /** Login names of the group's users, or null when no name can be read. */
  public static native String[] getUsersOfGroupNative(String groupName);

  /** The group's id; 0 when no such group; -2 when no name can be read. */
  public static native int getExistingGIDNative(String groupName);
}
