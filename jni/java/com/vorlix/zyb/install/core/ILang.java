package com.vorlix.zyb.install.core;

/** A language the user can select on the wizard's language page. */
public final class ILang {
  static {
    NativeLibrary.load();
  }

  private ILang() {}

  /** Selects or deselects the language; the size of the whole selection. */
  public static native int setSelectedNative(boolean selected, String token);
}
