package com.vorlix.zyb.install.feature;

import com.vorlix.zyb.install.core.NativeLibrary;

/** A component the user can select on the wizard's component page. */
public final class BaseComponent {
  static {
    NativeLibrary.load();
  }

  private BaseComponent() {}

  /** Selects or deselects the component; the size of the whole selection. */
  public static native int setSelectedNative(boolean selected, String token);
}
