package com.vorlix.zyb.install.core;

/** The exception of an account lookup that ran out of time: one message text. */
public class UserQueryTimedOutException extends RuntimeException {
  private static final long serialVersionUID = 1L;

  public UserQueryTimedOutException(String message) {
    super(message);
  }
}
