package com.vorlix.zyb.install.core;

/** The tablespace question of the database natives. */
public final class Database {
  static {
    System.loadLibrary("zybure");
  }

  private Database() {}

  public static native boolean hasTablespaceNative(String databaseAlias, String tablespaceName);
}
